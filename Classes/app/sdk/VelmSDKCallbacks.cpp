// The purchase slot's keeping and the exports that feed the callback slots from platform threads.
#include <string>
#include <utility>

#include "app/sdk/VelmSDK.h"
#include "app/sdk/VelmSDKExports.h"
#include "engine/core/queue.h"
#include "engine/jni/jni.h"

// ---- The purchase slot ----

VelmSDK::PaymentResultSlot& VelmSDK::PaymentResultSlot::operator=(Handler handler) {
    handler_ = std::move(handler);
    if (handler_ && !kept_.empty() && !deliveryPosted_) {
        deliveryPosted_ = true;
        engine::MainQueue::shared().post([this] {
            deliveryPosted_ = false;
            deliverKept();
        });
    }
    return *this;
}

void VelmSDK::PaymentResultSlot::operator()(int status, int product) const {
    if (handler_) handler_(status, product);
}

void VelmSDK::PaymentResultSlot::report(int status, int product) {
    kept_.emplace_back(status, product);
    deliverKept();
}

void VelmSDK::PaymentResultSlot::deliverKept() {
    // Oldest first. The handler is copied for each call, so it may replace or clear the slot itself.
    while (handler_ && !kept_.empty()) {
        const auto [status, product] = kept_.front();
        kept_.pop_front();
        Handler handler = handler_;
        handler(status, product);
    }
}

// ---- Exports ----
// On the Java thread an export only copies its arguments and posts; the slot is looked at when the
// task runs on the main thread, so a handler installed in between still gets the report.

namespace {

void post(std::function<void()> task) {
    engine::MainQueue::shared().post(std::move(task));
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_android_client_Velm_pr(JNIEnv*, jclass, jint product, jint status) {
    const int p = product, s = status;
    post([s, p] { VelmSDK::onPaymentResultCallback.report(s, p); });
}

JNIEXPORT void JNICALL Java_com_android_client_Velm_rr(JNIEnv*, jclass, jboolean ok, jint kind) {
    const bool watched = ok != JNI_FALSE;
    const int k = kind;
    post([watched, k] {
        if (auto& slot = VelmSDK::onRewardAdResultCallback) slot(watched, k);
    });
}

JNIEXPORT void JNICALL Java_com_android_client_Velm_aws(JNIEnv* env, jclass, jint kind, jstring info) {
    const int k = kind;
    post([k, text = engine::jni::toUtf8(env, info)] {
        if (auto& slot = VelmSDK::onAdshowdCallback) slot(k, text.c_str());
    });
}

JNIEXPORT void JNICALL Java_com_android_client_Velm_awd(JNIEnv* env, jclass, jint kind, jstring info) {
    const int k = kind;
    post([k, text = engine::jni::toUtf8(env, info)] {
        if (auto& slot = VelmSDK::onAdClosedCallback) slot(k, text.c_str());
    });
}

JNIEXPORT void JNICALL Java_com_android_client_Velm_sns(JNIEnv*, jclass, jint type, jboolean ok, jint extra) {
    const int t = type, e = extra;
    const bool success = ok != JNI_FALSE;
    post([t, success, e] {
        // The two slots are looked at separately: either may run without the other.
        if (t == 1) {
            if (auto& login = VelmSDK::onLoginCallback) login(success);
        }
        if (auto& sns = VelmSDK::onSNSCallback) sns(t, success, e);
    });
}

// Accepted and ignored: the strings are read (and released), nothing is posted.
JNIEXPORT void JNICALL Java_com_android_client_Velm_nd(JNIEnv* env, jclass, jstring text) {
    (void)engine::jni::toUtf8(env, text);
}

JNIEXPORT void JNICALL Java_com_android_client_Velm_lar(JNIEnv* env, jclass, jstring text) {
    (void)engine::jni::toUtf8(env, text);
}

JNIEXPORT void JNICALL Java_com_android_client_Velm_pe(JNIEnv* env, jclass, jstring text) {
    (void)engine::jni::toUtf8(env, text);
}

JNIEXPORT void JNICALL Java_com_android_client_Velm_ps(JNIEnv* env, jclass, jstring text) {
    (void)engine::jni::toUtf8(env, text);
}

JNIEXPORT void JNICALL Java_com_android_client_Velm_sr(JNIEnv* env, jclass, jint, jint, jstring text) {
    (void)engine::jni::toUtf8(env, text);
}

JNIEXPORT void JNICALL Java_com_android_client_Velm_url(JNIEnv* env, jclass, jint, jint, jstring text) {
    (void)engine::jni::toUtf8(env, text);
}

JNIEXPORT void JNICALL Java_com_android_client_Velm_awc(JNIEnv* env, jclass, jint, jint, jstring text) {
    (void)engine::jni::toUtf8(env, text);
}

JNIEXPORT void JNICALL Java_com_android_client_Velm_lb(JNIEnv* env, jclass, jint, jint, jstring first,
                                                       jstring second) {
    (void)engine::jni::toUtf8(env, first);
    (void)engine::jni::toUtf8(env, second);
}

JNIEXPORT void JNICALL Java_com_android_client_Velm_hal(JNIEnv*, jclass) {}

JNIEXPORT void JNICALL Java_com_android_client_Velm_pv(JNIEnv*, jclass) {}

JNIEXPORT void JNICALL Java_com_android_client_Velm_gr(JNIEnv*, jclass) {}

}  // extern "C"

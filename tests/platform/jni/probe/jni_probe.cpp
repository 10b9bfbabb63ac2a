// Natives of orv.probe.JniProbe: each copies its argument on the Java thread and posts it.
#include "jni_probe.h"

#include <jni.h>

#include "engine/core/queue.h"

namespace jni_probe {

std::vector<Delivery>& delivered() {
    static std::vector<Delivery> values;
    return values;
}

std::function<void(int)>& onDelivery() {
    static std::function<void(int)> observer;
    return observer;
}

}  // namespace jni_probe

extern "C" JNIEXPORT void JNICALL Java_orv_probe_JniProbe_post(JNIEnv*, jclass, jint value) {
    const int v = value;
    engine::MainQueue::shared().post([v] {
        jni_probe::delivered().push_back({v, std::this_thread::get_id()});
        if (auto& observer = jni_probe::onDelivery()) observer(v);
    });
}

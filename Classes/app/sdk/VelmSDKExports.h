// The native methods of the platform SDK class com.android.client.Velm, exported under their plain
// JNI names so the VM binds them by name. Each runs on a platform (Java) thread, copies its arguments
// and posts the report to the main queue; the handler slots of VelmSDK run there.
#pragma once

#include <jni.h>

extern "C" {

// Reports that reach a handler slot.
JNIEXPORT void JNICALL Java_com_android_client_Velm_pr(JNIEnv* env, jclass cls, jint product, jint status);
JNIEXPORT void JNICALL Java_com_android_client_Velm_rr(JNIEnv* env, jclass cls, jboolean ok, jint kind);
JNIEXPORT void JNICALL Java_com_android_client_Velm_aws(JNIEnv* env, jclass cls, jint kind, jstring info);
JNIEXPORT void JNICALL Java_com_android_client_Velm_awd(JNIEnv* env, jclass cls, jint kind, jstring info);
JNIEXPORT void JNICALL Java_com_android_client_Velm_sns(JNIEnv* env, jclass cls, jint type, jboolean ok,
                                                        jint extra);

// Reports that are read and dropped.
JNIEXPORT void JNICALL Java_com_android_client_Velm_nd(JNIEnv* env, jclass cls, jstring text);
JNIEXPORT void JNICALL Java_com_android_client_Velm_lar(JNIEnv* env, jclass cls, jstring text);
JNIEXPORT void JNICALL Java_com_android_client_Velm_pe(JNIEnv* env, jclass cls, jstring text);
JNIEXPORT void JNICALL Java_com_android_client_Velm_ps(JNIEnv* env, jclass cls, jstring text);
JNIEXPORT void JNICALL Java_com_android_client_Velm_sr(JNIEnv* env, jclass cls, jint a, jint b, jstring text);
JNIEXPORT void JNICALL Java_com_android_client_Velm_url(JNIEnv* env, jclass cls, jint a, jint b,
                                                        jstring text);
JNIEXPORT void JNICALL Java_com_android_client_Velm_awc(JNIEnv* env, jclass cls, jint a, jint b,
                                                        jstring text);
JNIEXPORT void JNICALL Java_com_android_client_Velm_lb(JNIEnv* env, jclass cls, jint a, jint b, jstring first,
                                                       jstring second);
JNIEXPORT void JNICALL Java_com_android_client_Velm_hal(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_android_client_Velm_pv(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_android_client_Velm_gr(JNIEnv* env, jclass cls);

}  // extern "C"

// The probe library's side of the JNI tests: the values its native post() delivered on the main thread.
#pragma once

#include <functional>
#include <thread>
#include <vector>

namespace jni_probe {

struct Delivery {
    int value;
    std::thread::id thread;
};

// Values posted by orv.probe.JniProbe.post, in the order the main queue ran them.
std::vector<Delivery>& delivered();
// Called with each value as it is delivered (on the main thread), when set.
std::function<void(int)>& onDelivery();

}  // namespace jni_probe

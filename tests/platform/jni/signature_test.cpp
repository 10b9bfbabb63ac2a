// A call's argument and result types must fit its JNI signature, or the call is not made.
#include <gtest/gtest.h>

#include "engine/jni/jni.h"

using engine::jni::detail::signatureMatches;

TEST(JniSignature, FitsOnlyTheKindsItNames) {
    struct Case {
        const char* sig;
        const char* args;
        char result;
        bool fits;
    } cases[] = {
        {"()V", "", 'V', true},
        {"(I)V", "I", 'V', true},
        {"(Ljava/lang/String;I)V", "SI", 'V', true},
        {"(IIZLjava/lang/String;)Ljava/lang/String;", "IIZS", 'S', true},
        {"(JDF)D", "JDF", 'D', true},
        {"(Ljava/lang/String;)Z", "S", 'Z', true},
        {"()I", "", 'J', false},                     // result kind differs
        {"(I)V", "", 'V', false},                    // too few arguments
        {"()V", "I", 'V', false},                    // too many
        {"(J)V", "I", 'V', false},                   // int given where long is declared
        {"(Ljava/lang/Object;)V", "S", 'V', false},  // only String objects are converted
        {"([I)V", "I", 'V', false},
        {"(S)V", "S", 'V', false},                  // 'S' in a signature is a short
        {"(Ljava/lang/String)V", "S", 'V', false},  // unterminated class name
        {"I)V", "I", 'V', false},
        {"(I", "I", 'V', false},
        {"(I)VX", "I", 'V', false},
        {"", "", 'V', false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(signatureMatches(c.sig, c.args, c.result), c.fits) << c.sig;
    EXPECT_FALSE(signatureMatches(nullptr, "", 'V'));
}

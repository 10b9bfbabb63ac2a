#include "orvCore/component/service/TextInputBox.h"

namespace cc {

std::string TextInputBox::show(const std::string& /*title*/, const std::string& /*message*/,
                               const std::string& /*proposedText*/) {
    return {};
}

}  // namespace cc

// cc::TextInputBox: the framework's modal message box that asks for one line of text. The platform
// offers native code no such box, so it shows nothing and answers at once with an empty text, which
// callers take as "nothing entered"; the game asks for text through the UI framework's edit box.
//
//   const std::string name = cc::TextInputBox::show("Name", "Enter your name", "player");  // ""
#pragma once

#include <string>

namespace cc {

class TextInputBox {
public:
    // The text entered: always "" here, whatever the title, message and proposed text.
    static std::string show(const std::string& title, const std::string& message,
                            const std::string& proposedText = "");

    TextInputBox() = delete;
};

}  // namespace cc

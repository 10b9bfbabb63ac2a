// TextField: a one-label text field typed into through the Ime, with a delegate that may veto.
//
// The field shows its text, or its placeholder (in the placeholder colour) while the text is
// empty; with the cursor shown and the keyboard attached, the cursor character follows the text.
// Secure entry shows one bullet per code point. The field's size is its label's.
//
// Typing: inserted text is offered to the delegate first (a veto drops it), then cut to the
// maximum length in code points (0 = no limit); a "\n" is the return key: the text before it is
// inserted, then the return is offered to the delegate, and unless vetoed the keyboard detaches.
// deleteBackward removes the last code point (the delegate may veto). attachWithIme and
// detachWithIme answer whether the keyboard opened or closed; the delegate may veto both, and the
// detach veto keeps the keyboard on the field.
#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/nodes/label.h"
#include "engine/widgets/ime.h"

namespace engine::ui {

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    // Each answers true to veto.
    virtual bool onAttachWithIme(TextField* sender) { return false; }
    virtual bool onDetachWithIme(TextField* sender) { return false; }
    virtual bool onInsertText(TextField* sender, const std::string& text) { return false; }
    virtual bool onDeleteBackward(TextField* sender, const std::string& deleted) { return false; }
};

class TextField : public Node, public ImeClient {
public:
    static constexpr const char* kBullet = "\xE2\x80\xA2";

    // A font file that exists gives a TTF label, any other name a system font.
    static TextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);
    bool init() override;
    bool init(const std::string& placeholder, const std::string& fontName, float fontSize);
    ~TextField() override;

    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }
    TextFieldDelegate* delegate() const { return delegate_; }

    bool attachWithIme();
    bool detachWithIme();
    bool isAttachedWithIme() const { return Ime::shared().client() == this; }

    const std::string& text() const { return text_; }
    // Sets the text as it is (no delegate, no limit).
    void setText(const std::string& text);
    size_t charCount() const;
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& placeholder);
    Color4B textColor() const { return textColor_; }
    void setTextColor(Color4B color);
    Color4B placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(Color4B color);

    void setCursorEnabled(bool on);
    bool isCursorEnabled() const { return cursor_; }
    void setCursorChar(char c);
    void setSecureTextEntry(bool on);
    bool isSecureTextEntry() const { return secure_; }
    void setMaxLength(int codePoints) { maxLength_ = codePoints; }
    int maxLength() const { return maxLength_; }

    Label* label() const { return label_; }
    // What the label shows now.
    std::string displayedText() const;

    // --- ImeClient ---
    bool canAttachWithIme() override;
    void didAttachWithIme() override;
    bool canDetachWithIme() override;
    void didDetachWithIme() override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    std::string contentText() const override { return text_; }

private:
    void refresh();

    Label* label_ = nullptr;
    TextFieldDelegate* delegate_ = nullptr;
    std::string text_;
    std::string placeholder_;
    Color4B textColor_{255, 255, 255, 255};
    Color4B placeholderColor_{127, 127, 127, 255};
    bool cursor_ = false;
    char cursorChar_ = '|';
    bool secure_ = false;
    int maxLength_ = 0;
};

}  // namespace engine::ui

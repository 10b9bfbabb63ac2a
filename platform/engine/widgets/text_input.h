// TextInput: an edit box. A tap opens the keyboard (the headless Ime) for it; typing goes into its
// text, the return key (or closing the keyboard) ends the editing.
//
// Delegate calls: editingDidBegin when the keyboard opens for the box; textChanged after every
// change by typing; at the end editingDidEnd, then editingDidEndWithAction (Return for the return
// key, Unknown when the keyboard was closed otherwise), then editingReturn for the return key.
//
// Typing rules. Input modes filter what is typed: Numeric keeps digits, Decimal digits and ". - +",
// PhoneNumber digits and "+*#(),.- "; every mode but Any (multi-line) takes "\n" as the return key.
// Flags: InitialCapsAllCharacters and LowercaseAllCharacters change the case of ASCII letters,
// InitialCapsWord capitalises a letter typed at the start or after a blank, InitialCapsSentence
// one at the start or after ". ", "! " or "? "; Password shows a bullet per code point. The
// maximum length (code points; 0 or less = none) limits typing; setText keeps what it is given.
// Invalid UTF-8 typed becomes U+FFFD.
//
// The box shows its text (or its placeholder, in the placeholder font and colour, while empty) in a
// label inset 5 points from the sides, and its background picture stretched over it: the normal
// one, the pressed one while touched, the disabled one while disabled (each falling back to the
// normal one when not given). The background may be absent altogether.
#pragma once

#include <optional>
#include <string>

#include "engine/nodes/label.h"
#include "engine/nodes/nine_slice.h"
#include "engine/widgets/ime.h"
#include "engine/widgets/widget.h"

namespace engine::ui {

enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
enum class InputFlag {
    Password,
    Sensitive,
    InitialCapsWord,
    InitialCapsSentence,
    InitialCapsAllCharacters,
    LowercaseAllCharacters,
};
enum class KeyboardReturnType { Default, Done, Send, Search, Go, Next };
enum class EditEndAction { Unknown, TabToNext, TabToPrevious, Return };

class TextInput;

class TextInputDelegate {
public:
    virtual ~TextInputDelegate() = default;
    virtual void editingDidBegin(TextInput* box) {}
    virtual void textChanged(TextInput* box, const std::string& text) {}
    virtual void editingDidEnd(TextInput* box) {}
    virtual void editingDidEndWithAction(TextInput* box, EditEndAction action) {}
    virtual void editingReturn(TextInput* box) {}
};

class TextInput : public Widget, public ImeClient {
public:
    static constexpr float kPadding = 5;

    // Empty picture names leave that state without a picture of its own.
    static TextInput* create(Size size, const std::string& normal, const std::string& pressed = "",
                             const std::string& disabled = "", TextureResType type = TextureResType::Local);
    bool init() override;
    bool init(Size size, const std::string& normal, const std::string& pressed, const std::string& disabled,
              TextureResType type);
    ~TextInput() override;

    void setDelegate(TextInputDelegate* delegate) { delegate_ = delegate; }
    TextInputDelegate* delegate() const { return delegate_; }

    // --- Text ---
    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    void setPlaceholder(const std::string& text);
    const std::string& placeholder() const { return placeholder_; }
    // What the box shows now (the text, its bullets, or the placeholder).
    std::string displayedText() const;

    // --- Look ---
    void setFont(const std::string& name, float size);
    void setFontName(const std::string& name) { setFont(name, fontSize_); }
    void setFontSize(float size) { setFont(fontName_, size); }
    const std::string& fontName() const { return fontName_; }
    float fontSize() const { return fontSize_; }
    void setFontColor(Color4B color);
    Color4B fontColor() const { return fontColor_; }
    void setPlaceholderFont(const std::string& name, float size);
    void setPlaceholderFontName(const std::string& name) { setPlaceholderFont(name, placeholderSize_); }
    void setPlaceholderFontSize(float size) { setPlaceholderFont(placeholderFont_, size); }
    const std::string& placeholderFontName() const { return placeholderFont_; }
    float placeholderFontSize() const { return placeholderSize_; }
    void setPlaceholderFontColor(Color4B color);
    Color4B placeholderFontColor() const { return placeholderColor_; }
    void setTextHorizontalAlignment(TextHAlign align);
    TextHAlign textHorizontalAlignment() const { return align_; }

    // --- Keyboard ---
    void setMaxLength(int codePoints) { maxLength_ = codePoints; }
    int maxLength() const { return maxLength_; }
    void setInputMode(InputMode mode) { mode_ = mode; }
    InputMode inputMode() const { return mode_; }
    void setInputFlag(InputFlag flag);
    // None until one is set.
    std::optional<InputFlag> inputFlag() const { return flag_; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType returnType() const { return returnType_; }

    // Opens the keyboard for the box (as a tap does); false when refused.
    bool openKeyboard();
    // Closes it (editing ends with the action Unknown).
    void closeKeyboard();
    bool isEditing() const { return Ime::shared().client() == this; }

    // Test drivers: opens the keyboard when needed, then types / presses return / deletes.
    void simulateTyping(const std::string& text);
    void simulateReturn();
    void simulateDeleteBackward();

    Label* textLabel() const { return textLabel_; }
    Label* placeholderLabel() const { return placeholderLabel_; }
    // The background shown now, or null.
    NineSlice* background() const;

    void onTouchEnded(Touch* touch, Event* event) override;

    // --- ImeClient ---
    void didAttachWithIme() override;
    void didDetachWithIme() override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    std::string contentText() const override { return text_; }

protected:
    void initRenderer() override;
    void adaptRenderers() override;
    void onHighlightChanged() override;
    void onEnabledChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

private:
    void endEditing(EditEndAction action);
    std::string filter(const std::string& typed) const;
    void refreshLabels();
    void showBackground();
    void placeRenderers();

    TextInputDelegate* delegate_ = nullptr;
    std::string text_;
    std::string placeholder_;
    std::string fontName_;
    float fontSize_ = 20;
    Color4B fontColor_{255, 255, 255, 255};
    std::string placeholderFont_;
    float placeholderSize_ = 20;
    Color4B placeholderColor_{127, 127, 127, 255};
    TextHAlign align_ = TextHAlign::Left;
    int maxLength_ = 0;
    InputMode mode_ = InputMode::SingleLine;
    std::optional<InputFlag> flag_;
    KeyboardReturnType returnType_ = KeyboardReturnType::Default;
    EditEndAction pendingAction_ = EditEndAction::Unknown;

    Label* textLabel_ = nullptr;
    Label* placeholderLabel_ = nullptr;
    NineSlice* normal_ = nullptr;
    NineSlice* pressed_ = nullptr;
    NineSlice* disabled_ = nullptr;
    std::string normalFile_, pressedFile_, disabledFile_;
    TextureResType resType_ = TextureResType::Local;
};

}  // namespace engine::ui

/*
 * Shows an editable string in a single label and edits it as the Ime delivers typed text and
 * deletions. Stored state (text, placeholder, colours, cursor, secrecy) is kept apart from what is
 * drawn: a setter stores its value and calls refresh, which rebuilds the label from displayedText
 * and takes over its size. The Ime asks the can... methods before attaching or detaching, and the
 * did... methods redraw because the cursor depends on the attachment.
 */
#include "engine/widgets/text_field.h"

#include "engine/media/utf8.h"
#include "engine/services/files.h"

namespace engine::ui {

namespace {

// A label in the named font: a TTF file when one exists, else a system font.
Label* labelFor(const std::string& fontName, float fontSize) {
    if (!fontName.empty() && Files::instance().exists(fontName)) {
        TtfConfig config;
        config.fontFilePath = fontName;
        config.fontSize = fontSize;
        // A file that exists but gives no TTF label falls through to the system font.
        if (Label* l = Label::ttf(config, "")) return l;
    }
    return Label::system(fontName, fontSize, "");
}

// The text cut to `room` code points.
std::string firstCodePoints(const std::string& text, size_t room) {
    // Even text that fits is decoded and encoded again, so invalid bytes are replaced here as in
    // the unlimited case of insertText.
    const std::u32string cps = utf8::decode(text);
    if (cps.size() <= room) return utf8::encode(cps);
    return utf8::encode(std::u32string_view(cps).substr(0, room));
}

}  // namespace

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    return engine::create<TextField>(placeholder, fontName, fontSize);
}

bool TextField::init() {
    return init("", "", 12);
}

bool TextField::init(const std::string& placeholder, const std::string& fontName, float fontSize) {
    if (!Node::init()) return false;
    label_ = labelFor(fontName, fontSize);
    if (!label_) return false;
    label_->setAnchor({0, 0});
    add(label_);
    placeholder_ = placeholder;
    refresh();
    return true;
}

TextField::~TextField() {
    // The keyboard goes with the field (without asking anybody).
    Ime::shared().forget(this);
}

bool TextField::attachWithIme() {
    return Ime::shared().attach(this);
}

bool TextField::detachWithIme() {
    return Ime::shared().detach(this);
}

void TextField::setText(const std::string& text) {
    text_ = text;
    refresh();
}

size_t TextField::charCount() const {
    return utf8::length(text_);
}

void TextField::setPlaceholder(const std::string& placeholder) {
    placeholder_ = placeholder;
    refresh();
}

void TextField::setTextColor(Color4B color) {
    textColor_ = color;
    refresh();
}

void TextField::setPlaceholderColor(Color4B color) {
    placeholderColor_ = color;
    refresh();
}

void TextField::setCursorEnabled(bool on) {
    cursor_ = on;
    refresh();
}

void TextField::setCursorChar(char c) {
    cursorChar_ = c;
    refresh();
}

void TextField::setSecureTextEntry(bool on) {
    secure_ = on;
    refresh();
}

std::string TextField::displayedText() const {
    std::string shown;
    if (text_.empty()) {
        shown = placeholder_;
    } else if (secure_) {
        for (size_t i = utf8::length(text_); i > 0; --i)
            shown += kBullet;
    } else {
        shown = text_;
    }
    // With empty text the cursor replaces the placeholder instead of following it: "Name" becomes
    // "|", while the text "ab" becomes "ab|".
    if (cursor_ && isAttachedWithIme()) {
        if (text_.empty()) shown.clear();
        shown += cursorChar_;
    }
    return shown;
}

void TextField::refresh() {
    // Without a label the setters only store their values; init calls refresh once the label
    // exists.
    if (!label_) return;
    label_->setText(displayedText());
    // The placeholder colour applies only while the placeholder is really shown; a lone cursor
    // takes the text colour.
    label_->setTextColor(text_.empty() && !(cursor_ && isAttachedWithIme()) ? placeholderColor_ : textColor_);
    setContentSize(label_->contentSize());
}

// The delegate answers true to veto, hence the negation; with no delegate the keyboard may attach.
bool TextField::canAttachWithIme() {
    return !(delegate_ && delegate_->onAttachWithIme(this));
}

void TextField::didAttachWithIme() {
    refresh();
}

bool TextField::canDetachWithIme() {
    return !(delegate_ && delegate_->onDetachWithIme(this));
}

void TextField::didDetachWithIme() {
    refresh();
}

void TextField::insertText(const std::string& typed) {
    // Keeps the field alive to the end of the call, since a delegate callback may drop the last
    // other reference.
    Ptr<TextField> hold(this);
    const size_t newline = typed.find('\n');
    // For "ab\ncd" the part is "ab" and "cd" is dropped; without a newline the part is everything
    // typed. A veto of the part does not stop the return that follows.
    std::string part = typed.substr(0, newline);
    if (!part.empty() && !(delegate_ && delegate_->onInsertText(this, part))) {
        if (maxLength_ > 0) {
            const size_t have = utf8::length(text_);
            // setText may have gone past the limit, and the comparison keeps the unsigned
            // subtraction from wrapping. With a limit of 5 and 3 code points present, 2 more fit.
            const size_t room = have < static_cast<size_t>(maxLength_) ? maxLength_ - have : 0;
            part = firstCodePoints(part, room);
        } else {
            part = utf8::encode(utf8::decode(part));  // invalid bytes become U+FFFD
        }
        if (!part.empty()) {
            text_ += part;
            refresh();
        }
    }
    if (newline == std::string::npos) return;
    if (delegate_ && delegate_->onInsertText(this, "\n")) return;
    detachWithIme();
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    // Works on code points, so a multi-byte character is removed whole and never leaves a partial
    // UTF-8 sequence.
    std::u32string cps = utf8::decode(text_);
    const std::string last = utf8::encode(cps.back());
    if (delegate_ && delegate_->onDeleteBackward(this, last)) return;
    cps.pop_back();
    text_ = utf8::encode(cps);
    refresh();
}

}  // namespace engine::ui

/*
 * Implements an edit box as two labels, one for the text and one for the placeholder, over up to
 * three background pictures of which at most one is visible. A tap attaches the box to the shared
 * Ime, which then calls insertText and deleteBackward. Typed text passes the mode and flag filter,
 * then the length limit, before it is stored, drawn and reported to the delegate. A return records
 * its action before detaching, because didDetachWithIme reads that action to tell the delegate how
 * editing ended.
 */
#include "engine/widgets/text_input.h"

#include "engine/media/utf8.h"
#include "engine/services/files.h"
#include "engine/services/log.h"

namespace engine::ui {

namespace {

Label* labelFor(const std::string& fontName, float fontSize) {
    if (!fontName.empty() && Files::instance().exists(fontName)) {
        TtfConfig config;
        config.fontFilePath = fontName;
        config.fontSize = fontSize;
        if (Label* l = Label::ttf(config, "")) return l;
    }
    return Label::system(fontName, fontSize, "");
}

// An empty name means no picture and is silent; a name that cannot be loaded is logged. Both give
// null, which callers must skip.
NineSlice* backgroundFor(const std::string& name, TextureResType type) {
    if (name.empty()) return nullptr;
    NineSlice* n = type == TextureResType::Plist ? NineSlice::withFrameName(name) : NineSlice::create(name);
    if (!n) log::tagged("engine", log::Level::Warn, "widget: no picture %s", name.c_str());
    return n;
}

bool isDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

bool isAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Changes ASCII letters only; other code points, such as accented letters, come back as they are.
char32_t upper(char32_t c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

char32_t lower(char32_t c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

bool isBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n';
}

}  // namespace

TextInput* TextInput::create(Size size, const std::string& normal, const std::string& pressed,
                             const std::string& disabled, TextureResType type) {
    return engine::create<TextInput>(size, normal, pressed, disabled, type);
}

bool TextInput::init() {
    return init({}, "", "", "", TextureResType::Local);
}

bool TextInput::init(Size size, const std::string& normal, const std::string& pressed,
                     const std::string& disabled, TextureResType type) {
    if (!Widget::init()) return false;
    // The labels are made in initRenderer, so Widget::init must run first; without both of them
    // the box cannot be used.
    if (!textLabel_ || !placeholderLabel_) return false;
    // The names are kept so that createCloneInstance can load the same pictures again.
    normalFile_ = normal;
    pressedFile_ = pressed;
    disabledFile_ = disabled;
    resType_ = type;
    normal_ = backgroundFor(normal, type);
    pressed_ = backgroundFor(pressed, type);
    disabled_ = backgroundFor(disabled, type);
    // The backgrounds go in at order -1 and the labels at 1, so the text is drawn over the
    // picture.
    for (NineSlice* n : {normal_, pressed_, disabled_})
        if (n) addProtectedChild(n, -1);
    setTouchEnabled(true);
    setContentSize(size);
    placeRenderers();
    showBackground();
    return true;
}

TextInput::~TextInput() {
    Ime::shared().forget(this);
}

// Builds both labels from the current font fields. They span the box's full height and are centred
// vertically, so placeRenderers only has to position and size them.
void TextInput::initRenderer() {
    textLabel_ = labelFor(fontName_, fontSize_);
    placeholderLabel_ = labelFor(placeholderFont_, placeholderSize_);
    if (!textLabel_ || !placeholderLabel_) return;
    for (Label* l : {textLabel_, placeholderLabel_}) {
        l->setAnchor({0, 0});
        l->setOverflow(Label::Overflow::Clamp);
        l->setVerticalAlignment(TextVAlign::Center);
        addProtectedChild(l, 1);
    }
    textLabel_->setName("text");
    placeholderLabel_->setName("placeholder");
    refreshLabels();
}

NineSlice* TextInput::background() const {
    // Disabled is tested before pressed, so a box in both states shows its disabled picture if it
    // has one. The result is null when the search ends at a missing normal picture.
    if (!isEnabled() && disabled_) return disabled_;
    if (isHighlighted() && pressed_) return pressed_;
    return normal_;
}

void TextInput::showBackground() {
    NineSlice* shown = background();
    for (NineSlice* n : {normal_, pressed_, disabled_})
        if (n) n->setVisible(n == shown);
}

// Fits everything to the content size. At 200 x 40 the backgrounds are centred on (100, 20) and
// stretched to the full size, while the labels start at x = 5 and are 190 wide. A box narrower
// than both paddings gives a label width of 0, not a negative one.
void TextInput::placeRenderers() {
    const Size size = contentSize();
    for (NineSlice* n : {normal_, pressed_, disabled_}) {
        if (!n) continue;
        n->setAnchor({0.5f, 0.5f});
        n->setPosition({size.width / 2, size.height / 2});
        n->setPreferredSize(size);
    }
    for (Label* l : {textLabel_, placeholderLabel_}) {
        l->setPosition({kPadding, 0});
        l->setDimensions(std::max(0.f, size.width - 2 * kPadding), size.height);
        l->setHorizontalAlignment(align_);
    }
}

void TextInput::adaptRenderers() {
    placeRenderers();
}

void TextInput::onTouchEnded(Touch* touch, Event* event) {
    // Read before the base class handles the release, since that handling may change the
    // highlight. The enabled state is read afterwards, so a box disabled during the handling does
    // not open the keyboard.
    const bool released = isHighlighted() && !isTouchCancelled();
    Widget::onTouchEnded(touch, event);
    // A tap on the box opens the keyboard for it.
    if (released && isEnabled()) openKeyboard();
}

void TextInput::onHighlightChanged() {
    showBackground();
}

void TextInput::onEnabledChanged() {
    showBackground();
}

// --- Text and look ---

std::string TextInput::displayedText() const {
    if (text_.empty()) return placeholder_;
    // An unset flag compares unequal to Password, so the plain text is shown. Bullets are counted
    // by code point, not byte: "né" gives two.
    if (flag_ == InputFlag::Password) {
        std::string bullets;
        for (size_t i = utf8::length(text_); i > 0; --i)
            bullets += "\xE2\x80\xA2";
        return bullets;
    }
    return text_;
}

// Brings both labels in line with the stored text, colours and flag. Exactly one label is visible,
// chosen by whether the text is empty, so the placeholder can keep its own font and colour.
void TextInput::refreshLabels() {
    if (!textLabel_) return;
    const bool empty = text_.empty();
    textLabel_->setText(empty ? "" : displayedText());
    textLabel_->setTextColor(fontColor_);
    textLabel_->setVisible(!empty);
    placeholderLabel_->setText(placeholder_);
    placeholderLabel_->setTextColor(placeholderColor_);
    placeholderLabel_->setVisible(empty);
}

// Replaces the text without the filter, the length limit or a textChanged call; those belong to
// typing.
void TextInput::setText(const std::string& text) {
    text_ = text;
    refreshLabels();
}

void TextInput::setPlaceholder(const std::string& text) {
    placeholder_ = text;
    refreshLabels();
}

void TextInput::setFont(const std::string& name, float size) {
    fontName_ = name;
    fontSize_ = size;
    // Before the labels exist the stored name and size are enough, as initRenderer builds from
    // them.
    if (!textLabel_) return;
    if (!name.empty() && Files::instance().exists(name)) {
        // Starting from the label's current configuration keeps its other TTF settings; if the new
        // one is refused, the system font below is used.
        TtfConfig config = textLabel_->ttfConfig();
        config.fontFilePath = name;
        config.fontSize = size;
        if (textLabel_->setTtfConfig(config)) return;
    }
    textLabel_->setSystemFontName(name);
    textLabel_->setSystemFontSize(size);
}

void TextInput::setFontColor(Color4B color) {
    fontColor_ = color;
    refreshLabels();
}

void TextInput::setPlaceholderFont(const std::string& name, float size) {
    placeholderFont_ = name;
    placeholderSize_ = size;
    if (!placeholderLabel_) return;
    if (!name.empty() && Files::instance().exists(name)) {
        TtfConfig config = placeholderLabel_->ttfConfig();
        config.fontFilePath = name;
        config.fontSize = size;
        if (placeholderLabel_->setTtfConfig(config)) return;
    }
    placeholderLabel_->setSystemFontName(name);
    placeholderLabel_->setSystemFontSize(size);
}

void TextInput::setPlaceholderFontColor(Color4B color) {
    placeholderColor_ = color;
    refreshLabels();
}

void TextInput::setTextHorizontalAlignment(TextHAlign align) {
    align_ = align;
    placeRenderers();
}

// Redraws because Password changes what is shown. Text already entered keeps its case; the case
// flags act only on later typing.
void TextInput::setInputFlag(InputFlag flag) {
    flag_ = flag;
    refreshLabels();
}

// --- Keyboard ---

bool TextInput::openKeyboard() {
    return Ime::shared().attach(this);
}

void TextInput::closeKeyboard() {
    Ime::shared().detach(this);
}

// Goes through the Ime rather than calling insertText directly, so it takes the route of real
// typing. Nothing is typed if the keyboard refuses to open.
void TextInput::simulateTyping(const std::string& text) {
    if (!isEditing() && !openKeyboard()) return;
    Ime::shared().insert(text);
}

void TextInput::simulateReturn() {
    if (!isEditing() && !openKeyboard()) return;
    Ime::shared().sendReturn();
}

void TextInput::simulateDeleteBackward() {
    if (!isEditing() && !openKeyboard()) return;
    Ime::shared().deleteBackward();
}

void TextInput::didAttachWithIme() {
    Ptr<TextInput> hold(this);
    if (delegate_) delegate_->editingDidBegin(this);
}

void TextInput::didDetachWithIme() {
    Ptr<TextInput> hold(this);
    // The action is taken and reset before the delegate is called, so a callback that reopens the
    // keyboard starts a new editing session with no leftover Return.
    const EditEndAction action = pendingAction_;
    pendingAction_ = EditEndAction::Unknown;
    refreshLabels();
    endEditing(action);
}

void TextInput::endEditing(EditEndAction action) {
    if (!delegate_) return;
    delegate_->editingDidEnd(this);
    // The delegate is tested again before each further call, since the previous callback may have
    // cleared it with setDelegate.
    if (delegate_) delegate_->editingDidEndWithAction(this, action);
    if (delegate_ && action == EditEndAction::Return) delegate_->editingReturn(this);
}

// Returns the accepted part of an insert with its case adjusted, leaving text_ unchanged. With the
// sentence flag, text "Hi." and typed " you", the space joins the context first; "y" then sees a
// space preceded by a full stop, and the result is " You".
std::string TextInput::filter(const std::string& typed) const {
    // What precedes each typed letter: the text, then what was accepted of this insert.
    std::u32string context = utf8::decode(text_);
    // Marks where the existing text ends, so that only the new letters are returned.
    const size_t start = context.size();
    for (char32_t c : utf8::decode(typed)) {
        switch (mode_) {
            case InputMode::Numeric:
                // This continue belongs to the loop: the character is dropped and never becomes
                // context for the next one.
                if (!isDigit(c)) continue;
                break;
            case InputMode::Decimal:
                if (!isDigit(c) && c != '.' && c != '-' && c != '+') continue;
                break;
            case InputMode::PhoneNumber:
                if (!isDigit(c) && std::u32string_view(U"+*#(),.- ").find(c) == std::u32string_view::npos)
                    continue;
                break;
            default:
                break;
        }
        if (flag_ && isAsciiLetter(c)) {
            const size_t n = context.size();
            // 0 stands for no character, so the tests below need no separate bounds check.
            const char32_t prev = n >= 1 ? context[n - 1] : 0;
            const char32_t prev2 = n >= 2 ? context[n - 2] : 0;
            switch (*flag_) {
                case InputFlag::InitialCapsAllCharacters:
                    c = upper(c);
                    break;
                case InputFlag::LowercaseAllCharacters:
                    c = lower(c);
                    break;
                case InputFlag::InitialCapsWord:
                    if (n == 0 || isBlank(prev)) c = upper(c);
                    break;
                case InputFlag::InitialCapsSentence:
                    if (n == 0 || (prev == ' ' && (prev2 == '.' || prev2 == '!' || prev2 == '?')))
                        c = upper(c);
                    break;
                default:
                    break;
            }
        }
        context.push_back(c);
    }
    return utf8::encode(std::u32string_view(context).substr(start));
}

void TextInput::insertText(const std::string& typed) {
    Ptr<TextInput> hold(this);
    // In Any mode a newline is ordinary text and is never looked for. In other modes typing ends
    // at the first one: in Numeric mode "12a3\n9" inserts "123", acts as return and drops "9".
    size_t newline = mode_ == InputMode::Any ? std::string::npos : typed.find('\n');
    std::string part = filter(typed.substr(0, newline));
    if (maxLength_ > 0) {
        const size_t have = utf8::length(text_);
        // The limit applies after the filter, so rejected characters use up no room. Text already
        // over the limit leaves room 0 instead of wrapping the unsigned subtraction.
        const size_t room = have < static_cast<size_t>(maxLength_) ? maxLength_ - have : 0;
        const std::u32string cps = utf8::decode(part);
        if (cps.size() > room) part = utf8::encode(std::u32string_view(cps).substr(0, room));
    }
    if (!part.empty()) {
        text_ += part;
        refreshLabels();
        // Reported only when something was accepted; input that is filtered out or cut away
        // entirely is silent.
        if (delegate_) delegate_->textChanged(this, text_);
    }
    if (newline == std::string::npos) return;
    // Must be set before the detach, which leads to didDetachWithIme. If the detach fails the
    // action is reset, so a later close is not reported as a return.
    pendingAction_ = EditEndAction::Return;
    if (!Ime::shared().detach(this)) pendingAction_ = EditEndAction::Unknown;
}

void TextInput::deleteBackward() {
    if (text_.empty()) return;
    // The textChanged callback may release the box, so a reference is held until the method
    // returns.
    Ptr<TextInput> hold(this);
    std::u32string cps = utf8::decode(text_);
    // The early return on empty text guarantees a code point to remove here. Removing the last one
    // brings the placeholder back through refreshLabels.
    cps.pop_back();
    text_ = utf8::encode(cps);
    refreshLabels();
    if (delegate_) delegate_->textChanged(this, text_);
}

// --- Cloning ---

Widget* TextInput::createCloneInstance() {
    return TextInput::create(contentSize(), normalFile_, pressedFile_, disabledFile_, resType_);
}

// Copies what createCloneInstance does not pass on. The fonts go through their setters to reach
// the labels; the rest is assigned directly and applied once by the two calls at the end. Text is
// copied without filtering or textChanged, and both boxes then point to the same delegate.
void TextInput::copySpecialProperties(Widget* model) {
    auto* box = dynamic_cast<TextInput*>(model);
    if (!box) return;
    delegate_ = box->delegate_;
    setFont(box->fontName_, box->fontSize_);
    setPlaceholderFont(box->placeholderFont_, box->placeholderSize_);
    fontColor_ = box->fontColor_;
    placeholderColor_ = box->placeholderColor_;
    align_ = box->align_;
    maxLength_ = box->maxLength_;
    mode_ = box->mode_;
    flag_ = box->flag_;
    returnType_ = box->returnType_;
    placeholder_ = box->placeholder_;
    text_ = box->text_;
    refreshLabels();
    placeRenderers();
}

}  // namespace engine::ui

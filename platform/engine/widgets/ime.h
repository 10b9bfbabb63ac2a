// Ime: the headless on-screen keyboard. One client at a time receives what is "typed".
//
//   auto& ime = engine::ui::Ime::shared();
//   field->attachWithIme();          // the keyboard opens for the field
//   ime.insert("120");               // typed
//   ime.deleteBackward();
//   ime.detach();                    // the keyboard closes (the client may refuse)
//
// Attaching asks the new client (canAttachWithIme) and detaches the current one first; either may
// refuse, and then nothing changes. Typing with no client attached does nothing. A "\n" typed is the
// return key: clients treat it as such. Clients forget themselves when they die. Main thread only.
#pragma once

#include <string>

namespace engine::ui {

class ImeClient {
public:
    virtual ~ImeClient();

    virtual bool canAttachWithIme() { return true; }
    virtual void didAttachWithIme() {}
    virtual bool canDetachWithIme() { return true; }
    virtual void didDetachWithIme() {}
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
    // The text the client holds.
    virtual std::string contentText() const = 0;
};

class Ime {
public:
    static Ime& shared();

    // False when the new client or the current one refuses.
    bool attach(ImeClient* client);
    // False when the client is not attached or refuses to let go.
    bool detach(ImeClient* client);
    // Detaches whichever client is attached (false when none, or it refuses).
    bool detach();
    ImeClient* client() const { return client_; }
    bool isOpen() const { return client_ != nullptr; }

    // What the keyboard sends to the attached client.
    void insert(const std::string& text);
    void deleteBackward();
    // The return key ("\n").
    void sendReturn() { insert("\n"); }

    // Drops a dying client without asking it.
    void forget(ImeClient* client);

private:
    ImeClient* client_ = nullptr;
};

}  // namespace engine::ui

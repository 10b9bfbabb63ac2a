/*
 * Routes typed text to at most one attached client through a single shared object that holds a
 * plain, non-owning pointer to it.
 */
#include "engine/widgets/ime.h"

namespace engine::ui {

ImeClient::~ImeClient() {
    // Without this the shared keyboard would keep a dangling pointer to the destroyed client.
    Ime::shared().forget(this);
}

Ime& Ime::shared() {
    static Ime ime;
    return ime;
}

bool Ime::attach(ImeClient* client) {
    if (!client) return false;
    if (client == client_) return true;
    if (!client->canAttachWithIme()) return false;
    if (client_ && !detach(client_)) return false;
    client_ = client;
    client->didAttachWithIme();
    return true;
}

bool Ime::detach(ImeClient* client) {
    if (!client || client != client_) return false;
    if (!client->canDetachWithIme()) return false;
    // Cleared before the callback, so the client already sees the keyboard as closed and may
    // attach another client from there.
    client_ = nullptr;
    client->didDetachWithIme();
    return true;
}

bool Ime::detach() {
    return detach(client_);
}

void Ime::insert(const std::string& text) {
    if (client_ && !text.empty()) client_->insertText(text);
}

void Ime::deleteBackward() {
    if (client_) client_->deleteBackward();
}

void Ime::forget(ImeClient* client) {
    if (client_ == client) client_ = nullptr;
}

}  // namespace engine::ui

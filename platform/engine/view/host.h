// The host: what the device's engine glue does, for a headless run.
//
//   Host host(context);
//   host.launch();                 // the init entry (when no application exists), then
//                                  // chooseContextAttributes and onLaunched, once
//   while (host.frame()) ...       // one frame of the loop's interval; false once exit was requested
//   host.enterBackground();        // onBackground; repeats are ignored (logged)
//   host.enterForeground();        // onForeground; likewise
//   host.shutdown();               // ends the running scene
#pragma once

namespace engine {

class Context;
class Application;

class Host {
public:
    explicit Host(Context& context);

    // False when there is no application or onLaunched answered false.
    bool launch();
    bool frame(double dt);
    bool frame();
    void enterBackground();
    void enterForeground();
    void shutdown();

    bool isLaunched() const { return launched_; }
    bool isInBackground() const { return background_; }
    Context& context() { return context_; }

private:
    Context& context_;
    bool launched_ = false;
    bool background_ = false;
};

}  // namespace engine

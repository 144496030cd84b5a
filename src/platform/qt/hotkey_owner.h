#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace kavro {

// What the toolkit's hotkey registrars share towards the program: the window
// the hotkeys belong to, and the handler their presses go to.
class HotKeyOwner {
  public:
    explicit HotKeyOwner(QWidget& owner);
    HotKeyOwner(const HotKeyOwner&) = delete;
    HotKeyOwner& operator=(const HotKeyOwner&) = delete;

    void setOnHotKey(std::function<void(int index)> onHotKey);
    // Runs the handler from the event loop, once the event that brought the
    // press has been handled, and not inside its delivery. A press still
    // waiting when this object goes is dropped.
    void deliver(int index);

    // Raises and activates the owner's window.
    void activateOwnerWindow();
    // The owner's window; null once the owner is gone.
    QWidget* ownerWindow() const;

  private:
    QPointer<QWidget> m_owner;
    std::function<void(int index)> m_onHotKey;
    // Presses on their way go with this object.
    QObject m_calls;
};

}  // namespace kavro

#pragma once

#include <QObject>
#include <functional>

class QGuiApplication;

namespace kavro {

// What the desktop session asks of the program, as the toolkit delivers it,
// told apart by what it means for the program.
//
// A save request (the session manager's SaveYourself that asks for the
// program's data: a checkpoint, or the question at a logout, which another
// program may still call off) is not the end: the session may go on. The end
// is the request to quit (the session manager's Die reaches the program as
// one), or the event loop ending for any other reason. The toolkit may close
// the windows when asked to quit, or end the loop without closing them, so
// onEnd is called at the request and again as the loop ends; it must do its
// work once.
class SessionRequests final : public QObject {
  public:
    struct Handlers {
        std::function<void()> onSave;
        std::function<void()> onEnd;
    };

    SessionRequests(QGuiApplication& application, Handlers handlers);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Handlers m_handlers;
};

}  // namespace kavro

#include "app/session_requests.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <utility>

namespace kavro {

SessionRequests::SessionRequests(QGuiApplication& application, Handlers handlers)
    : m_handlers(std::move(handlers)) {
    // Only save requests of the global kind (global or both) ask for the
    // program's data; a local one asks for what a restart needs, which the
    // toolkit answers itself.
    connect(&application, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { m_handlers.onSave(); });
    connect(&application, &QCoreApplication::aboutToQuit, this, [this] { m_handlers.onEnd(); });
    // The request to quit is seen before the toolkit closes any window, so
    // that the window's close runs as an unattended one.
    application.installEventFilter(this);
}

bool SessionRequests::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance())
        m_handlers.onEnd();
    return false;
}

}  // namespace kavro

#include "app/laps_window_services.h"

#include <QFile>
#include <stdexcept>
#include <system_error>

#include "app/shown_texts.h"
#include "platform/atomic_file.h"
#include "platform/clipboard.h"

namespace kavro {

void LapsWindowServices::copyText(const std::string& text) { m_clipboard.setText(text); }

void LapsWindowServices::saveFile(const QString& path, const std::string& content) {
    try {
        replaceFileAtomically(QFile::encodeName(path).toStdString(), content);
    } catch (const std::system_error& error) {
        // The old file, if any, is as it was; the laps stay in the window.
        throw std::runtime_error(kLapsNotSavedStart + path.toStdString() +
                                 "\": " + error.code().message());
    }
}

}  // namespace kavro

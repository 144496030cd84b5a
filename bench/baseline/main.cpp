// The yardstick for Kavro's running cost: the least a Qt Widgets program can
// do to show a millisecond stopwatch. The window is a label and nothing else,
// with no layout and no other widget, so that the toolkit's own cost of the
// work is all that is measured. One precise 10 ms timer writes the elapsed
// time into it and, with the time of day, into its window title -- the same
// work Kavro does on every tick outside sec mode, without any of its own
// machinery.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QString>
#include <QTime>
#include <QTimer>

namespace {

QString elapsedText(qint64 elapsedMs) {
    const qint64 seconds = elapsedMs / 1000;
    return QStringLiteral("%1:%2:%3:%4")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg(elapsedMs % 1000, 3, 10, QLatin1Char('0'));
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);

    QLabel window(elapsedText(0));
    // About the size of Kavro's strip, so both repaint a similar area.
    window.resize(282, 26);

    QElapsedTimer elapsed;
    elapsed.start();
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, &window, [&] {
        const QString text = elapsedText(elapsed.elapsed());
        window.setText(text);
        window.setWindowTitle(text + u'/' + QTime::currentTime().toString(Qt::TextDate));
    });
    timer.start();

    window.setWindowTitle(elapsedText(0));
    window.show();
    return QApplication::exec();
}

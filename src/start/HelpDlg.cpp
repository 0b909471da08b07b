#include "start/HelpDlg.h"

#include "platform/DeviceStyle.h"
#include "platform/Display.h"
#include "shell/TitleStrip.h"

#include <QDir>
#include <QTextBrowser>

CHelpDlg::CHelpDlg(QWidget* deviceScreen, const QString& dataFolder) : CDeviceDialog(deviceScreen) {
    setObjectName(QStringLiteral("helpDialog"));
    setWindowTitle(QStringLiteral("Помощь"));
    titleStrip()->setTitle(windowTitle());
    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("helpText"));
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setOpenLinks(false);
    m_text->setFont(CDeviceStyle::systemFont(scale()));
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setHtml(html(dataFolder));
    followScreen();
    m_text->setFocus();
}

QString CHelpDlg::html(const QString& dataFolder) {
    const QString folder = QDir::toNativeSeparators(dataFolder).toHtmlEscaped();
    return QStringLiteral(
               "<p><b>Клавиши</b><br>"
               "Стрелки вверх и вниз выбирают кнопку или строку, Enter открывает её. "
               "Tab переходит между полями, пробел нажимает кнопку или ставит флажок. "
               "Esc или Alt+Стрелка влево — назад, F10 — меню. "
               "Выйти из программы — «Выход» в меню.</p>"
               "<p><b>Поиск</b><br>"
               "Отметьте нужные поля и введите часть названия, улицы, телефона или "
               "ключевое слово; подсказки появляются по мере ввода. «Найти» показывает "
               "список организаций, касание строки открывает карточку.</p>"
               "<p><b>Обновление</b><br>"
               "Меню → «Настройки» → «Обновить базу данных», затем выберите файл "
               "с расширением .udb. Ваши заметки и оценки сохранятся. После обновления "
               "программу нужно запустить снова.</p>"
               "<p><b>Где лежат данные</b><br>"
               "Справочник (test.db, st.db) и ваши избранное, история и заметки (local.db) "
               "хранятся в папке:<br>%1</p>")
        .arg(folder);
}

void CHelpDlg::screenFollowed() {
    const int s = scale();
    const int strip = deviceMetrics().stripHeight();
    const int m = 4 * s;
    m_text->setGeometry(m, strip + m, width() - 2 * m, height() - strip - 2 * m);
}

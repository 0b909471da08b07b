/*
 * Shows one fixed HTML page in a text browser that fills the dialog below the title strip. The
 * constructor creates and fills the browser, and screenFollowed() sizes it from the dialog's
 * current scale and size. That method uses m_text without a check, so the browser has to exist
 * before the constructor calls followScreen().
 */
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
    // The dialog is the browser's parent and deletes it, so a plain pointer is enough for the
    // member.
    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("helpText"));
    m_text->setFrameShape(QFrame::NoFrame);
    // The browser must not follow a link by itself, since that would replace the help page with
    // the link's target.
    m_text->setOpenLinks(false);
    // The page names no font or size of its own, so this font, taken for the scale at creation,
    // decides how large its text is.
    m_text->setFont(CDeviceStyle::systemFont(scale()));
    // The text wraps at the browser's width, and the default wrapping also breaks a long word such
    // as a folder path, so a sideways bar would only take height from the page.
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setHtml(html(dataFolder));
    followScreen();
    // With the focus here the arrows, PageUp and PageDown scroll at once, without a tap or Tab
    // first.
    m_text->setFocus();
}

// Needs no dialog, so the page's text can be had without showing it. The text holds the single
// placeholder %1 for the folder; a percent sign followed by a digit elsewhere in it would be taken
// for a placeholder too.
QString CHelpDlg::html(const QString& dataFolder) {
    // The separators are changed first and the result is then escaped. On Windows C:/Data/A&B gets
    // backslashes, and its ampersand is written as an HTML entity; left as it is, a special
    // character in a folder name could be read as markup.
    const QString folder = QDir::toNativeSeparators(dataFolder).toHtmlEscaped();
    // Short paragraphs under bold heads: the page is read on a screen of
    // 240 pixels, where a table or an indented list would not fit.
    return QStringLiteral(
               "<p><b>Клавиши везде</b><br>"
               "F1 — эта помощь. F10 — «Меню» (левая кнопка внизу). F2 или Ctrl+Enter — "
               "правая кнопка внизу, что бы на ней ни было написано: «Найти», «Поиск», "
               "«В \"Избранное\"», «Карта». Esc или Alt+Стрелка влево — назад. "
               "Tab и Shift+Tab переходят между полями и кнопками, Enter или пробел "
               "нажимает кнопку. Выйти из программы — «Выход» в меню.</p>"
               "<p><b>Главная</b><br>"
               "Рубрикатор, общегородская информация, поиск, избранное и последние "
               "просмотренные. Стрелки выбирают кнопку, Enter открывает.</p>"
               "<p><b>Рубрикатор</b><br>"
               "Рубрики и подрубрики деревом; в строке над деревом наберите первые буквы "
               "рубрики. Стрелка вправо или "
               "«+» раскрывает рубрику, стрелка влево или «-» сворачивает, пробел "
               "переключает, Enter открывает список организаций. Буквы, набранные "
               "в дереве, идут в эту строку.</p>"
               "<p><b>Поиск</b><br>"
               "Введите часть названия, улицы, телефона или ключевое слово; подсказки "
               "появляются по мере ввода. Поле, в которое вы что-то ввели, отмечается "
               "само; флажок можно поставить и снять касанием. Enter в любом поле или "
               "«Найти» (F2) ищет по отмеченным полям. Если открыт выпадающий список, "
               "первый Enter выбирает строку, второй ищет. Tab и Shift+Tab идут по полям "
               "сверху вниз, Ctrl+L — «Очистить поля», Ctrl+O — «Открыто сейчас». "
               "Экранную клавиатуру открывает "
               "кнопка посередине нижней полосы.</p>"
               "<p><b>Список и сортировка</b><br>"
               "Стрелки, PageUp, PageDown, Home и End выбирают строку, Enter открывает "
               "карточку. Долгое касание строки, клавиша Menu или Shift+F10 открывают "
               "меню строки: сортировка по названию, рейтингу, адресу или станциям "
               "метро и «Избранное». Сортировка есть и в «Меню» (F10). В последних "
               "просмотренных «Меню» → «Очистить историю».</p>"
               "<p><b>Карточка</b><br>"
               "Телефоны, адрес, сайт, рубрики и заметка организации. Кнопка у номера "
               "звонит. Оценка организации в рубрике меняется кнопками «+» и «-» (или "
               "клавишами «+» и «-», когда оценка выбрана Tab). Свою заметку можно "
               "написать в поле внизу; при уходе со страницы программа спросит, "
               "сохранить ли изменения. Правая кнопка внизу добавляет организацию "
               "в «Избранное» или удаляет из него. Tab и Shift+Tab идут по кнопкам "
               "в порядке экрана, Enter или пробел нажимает.</p>"
               "<p><b>Карта</b><br>"
               "Кнопка «Карта» в карточке показывает, где находится организация. "
               "«+», «-», PageUp и PageDown меняют масштаб, стрелки сдвигают карту, "
               "Home возвращает метку в центр.</p>"
               "<p><b>Общегородская информация</b><br>"
               "Телефоны городских служб. Стрелки, PageUp, PageDown, Home и End "
               "прокручивают, Tab выбирает кнопку набора, Enter звонит.</p>"
               "<p><b>Обновление и настройки</b><br>"
               "Меню → «Настройки»: показ рейтинга в списке, автоподстановка при вводе, "
               "экранная клавиатура при переходе в поле (без неё клавиатуру открывает "
               "её кнопка). "
               "«Обновить базу данных» — выберите файл с расширением .udb. Ваши "
               "заметки, оценки, избранное и история сохранятся. После обновления "
               "программа закрывается сама: запустите её снова.</p>"
               "<p><b>Где лежат данные</b><br>"
               "Справочник (test.db, st.db) и ваши избранное, история и заметки (local.db) "
               "хранятся в папке:<br>%1</p>")
        .arg(folder);
}

void CHelpDlg::screenFollowed() {
    const int s = scale();
    const int strip = deviceMetrics().stripHeight();
    const int m = 4 * s;
    // The margin of 4 scaled pixels lies on all four sides, hence twice in the width and height.
    // For a dialog of 240 by 320 at scale 1 with a strip of, say, 24, the browser starts at (4,
    // 28) and measures 232 by 288.
    m_text->setGeometry(m, strip + m, width() - 2 * m, height() - strip - 2 * m);
}

/*
 * Lets the user walk through folders and pick one update file from a list. Taps on folders, Enter
 * in the list and the accepting buttons lead to activate(), which either opens a folder through
 * openFolder() or stores the file's path and closes the dialog. openFolder() changes the folder
 * and fill() rebuilds the rows from it; each row carries its path and a folder flag as item data,
 * so later steps read these and not the row's text. layOut() also ends in fill(), so a change of
 * the screen lists the folder again at the new size.
 */
#include "settings/UpdateFileDlg.h"

#include "platform/DeviceStyle.h"
#include "platform/Display.h"
#include "platform/ProgramFolder.h"
#include "shell/TitleStrip.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>

namespace {
// At scale 1.
constexpr int kMargin = 4;
constexpr int kButtonHeight = 24;
constexpr int kPathHeight = 18;
constexpr int kIcon = 16;
constexpr int kRow = 20;

enum Role { PathRole = Qt::UserRole, IsFolderRole };

QString homeFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

QString downloadsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}
} // namespace

CUpdateFileDlg::CUpdateFileDlg(QWidget* deviceScreen, const QString& startFolder)
    : CDeviceDialog(deviceScreen) {
    setObjectName(QStringLiteral("updateFileDialog"));
    setWindowTitle(QStringLiteral("Файл обновления"));
    titleStrip()->setTitle(windowTitle());
    setFont(CDeviceStyle::systemFont(scale()));
    const int s = scale();

    addPlace(QStringLiteral("Данные"), CProgramFolder::path(), "placeData");
    addPlace(QStringLiteral("Домой"), homeFolder(), "placeHome");
    addPlace(QStringLiteral("Загрузки"), downloadsFolder(), "placeDownloads");

    m_path = new QLabel(this);
    m_path->setObjectName(QStringLiteral("folderPath"));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("fileList"));
    m_list->setIconSize(QSize(kIcon * s, kIcon * s));
    // Lets the view measure one row for all of them, which holds because fill() gives each row the
    // same height.
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setTextElideMode(Qt::ElideMiddle);
    // A tap opens a folder at once, as the handheld's lists do; a file is
    // only marked, so a slip of the pen never starts an update.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item->data(IsFolderRole).toBool())
            activate(item);
    });
    connect(m_list, &QListWidget::itemActivated, this, &CUpdateFileDlg::activate);

    m_open = new QPushButton(QStringLiteral("Открыть"), this);
    m_open->setObjectName(QStringLiteral("openButton"));
    m_open->setAutoDefault(false);
    connect(m_open, &QPushButton::clicked, this, &CUpdateFileDlg::accept);
    m_cancel = new QPushButton(QStringLiteral("Отмена"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &CUpdateFileDlg::reject);

    setTabOrder(m_list, m_open);
    setTabOrder(m_open, m_cancel);
    setTabOrder(m_cancel, m_places[0]);
    setTabOrder(m_places[0], m_places[1]);
    setTabOrder(m_places[1], m_places[2]);

    const QDir start(startFolder);
    // An empty path would make QDir mean the current directory, which exists, so emptiness is
    // tested on its own. A remembered folder that has since gone falls back to the default.
    openFolder(!startFolder.isEmpty() && start.exists() ? startFolder : defaultFolder());
    // Needs the list, the label and the buttons to exist: it reaches layOut() through
    // screenFollowed(), which places them all and divides by the number of places.
    followScreen();
    m_list->setFocus();
}

QString CUpdateFileDlg::defaultFolder() {
    for (const QString& candidate : {CProgramFolder::path(), homeFolder(), downloadsFolder()})
        if (!candidate.isEmpty() && QDir(candidate).exists())
            return candidate;
    return QDir::rootPath();
}

QPushButton* CUpdateFileDlg::addPlace(const QString& text, const QString& path, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setEnabled(!path.isEmpty() && QDir(path).exists());
    connect(b, &QPushButton::clicked, this, [this, path] {
        openFolder(path);
        m_list->setFocus();
    });
    m_places.push_back(b);
    return b;
}

void CUpdateFileDlg::openFolder(const QString& path) {
    const QDir dir(path);
    // A folder that is gone or cannot be read leaves the list and the current folder untouched.
    if (!dir.exists() || !dir.isReadable())
        return;
    const QString came = m_folder.absolutePath();
    m_folder = QDir(dir.absolutePath());
    // Cleared before fill() so that fill() finds no current row to restore and starts at row 0;
    // the loop below then looks for the folder just left.
    m_list->clear();
    fill();
    // Going up puts the cursor on the folder just left.
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(PathRole).toString() == came)
            m_list->setCurrentRow(i);
}

void CUpdateFileDlg::fill() {
    // Read before the clear, which deletes the items. After a mere resize it puts the cursor back
    // on the same entry.
    const QString current =
        m_list->currentItem() ? m_list->currentItem()->data(PathRole).toString() : QString();
    m_list->clear();
    const QStyle* st = style();
    const int rowHeight = kRow * scale();
    const auto add = [&](const QString& text, const QString& path, bool folder) {
        auto* item = new QListWidgetItem(
            st->standardIcon(folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon), text, m_list);
        item->setData(PathRole, path);
        item->setData(IsFolderRole, folder);
        item->setSizeHint(QSize(0, rowHeight));
    };
    // cleanPath() resolves the dots: in /a/b the row leads to /a. At the root there is nothing
    // above, so the row is left out.
    if (!m_folder.isRoot())
        add(QStringLiteral(".."), QDir::cleanPath(m_folder.absoluteFilePath(QStringLiteral(".."))),
            true);
    const QFileInfoList folders =
        m_folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : folders)
        add(info.fileName(), info.absoluteFilePath(), true);
    const QFileInfoList files =
        m_folder.entryInfoList({QStringLiteral("*.") + QString::fromLatin1(kSuffix)}, QDir::Files,
                               QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : files)
        add(info.fileName(), info.absoluteFilePath(), false);
    int row = 0;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(PathRole).toString() == current)
            row = i;
    if (m_list->count() > 0)
        m_list->setCurrentRow(row);
    const QString shown = QDir::toNativeSeparators(m_folder.absolutePath());
    // Elided from the left, so the deepest folder stays readable; the tooltip has the whole path.
    // The label's width matters here, which is why layOut() sets its geometry before calling
    // fill().
    m_path->setText(
        m_path->fontMetrics().elidedText(shown, Qt::ElideLeft, qMax(0, m_path->width())));
    m_path->setToolTip(shown);
}

void CUpdateFileDlg::activate(QListWidgetItem* item) {
    if (!item)
        return;
    if (item->data(IsFolderRole).toBool()) {
        openFolder(item->data(PathRole).toString());
        return;
    }
    m_chosen = item->data(PathRole).toString();
    // The base version, called by name: accept() is overridden here to call activate(), so a
    // virtual call would recurse without end.
    QDialog::accept();
}

// The title strip's OK arrives here too, since the base class connects it to the virtual
// QDialog::accept. On a folder it opens the folder and the dialog stays; with no current row it
// does nothing.
void CUpdateFileDlg::accept() {
    activate(m_list->currentItem());
}

void CUpdateFileDlg::goUp() {
    if (!m_folder.isRoot())
        openFolder(QDir::cleanPath(m_folder.absoluteFilePath(QStringLiteral(".."))));
}

void CUpdateFileDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace) {
        goUp();
        return;
    }
    // Enter belongs to the control that has the focus, never to a default
    // button the user does not see.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The list has already acted on the key (and passes it on): acting
        // again would open the folder's first row as well.
        if (focusWidget() == m_list)
            return;
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()))
            b->click();
        else
            accept();
        return;
    }
    // Escape goes this way, and QDialog rejects on it.
    CDeviceDialog::keyPressEvent(event);
}

void CUpdateFileDlg::screenFollowed() {
    layOut();
}

void CUpdateFileDlg::layOut() {
    const int s = scale();
    const int strip = deviceMetrics().stripHeight();
    const int m = kMargin * s;
    const int w = width();
    const int buttonH = kButtonHeight * s;
    int y = strip + m;
    // One margin before each place and one after the last: with a width of 240, a margin of 4 and
    // three places, (240 - 16) / 3 = 74, which puts them at 4, 82 and 160.
    const int placeW = (w - m * (int(m_places.size()) + 1)) / int(m_places.size());
    for (int i = 0; i < m_places.size(); ++i)
        m_places[i]->setGeometry(m + i * (placeW + m), y, placeW, buttonH);
    y += buttonH + m;
    m_path->setGeometry(m, y, w - 2 * m, kPathHeight * s);
    y += kPathHeight * s;
    const int bottom = height() - m - buttonH;
    m_list->setGeometry(m, y, w - 2 * m, qMax(0, bottom - m - y));
    const int bw = (w - 3 * m) / 2;
    m_open->setGeometry(m, bottom, bw, buttonH);
    m_cancel->setGeometry(2 * m + bw, bottom, bw, buttonH);
    fill();
}

void CUpdateFileDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
}

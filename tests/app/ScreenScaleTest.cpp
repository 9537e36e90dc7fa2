// Both windows at the screen's scale: pictures drawn for it, every text whole, the windows on the
// screen. Run at 100 % and again at 150 % (Wine at 144 dpi, or QT_SCALE_FACTOR), where
// TESSMOOR_TEST_SCALE names the scale the screen must have.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>

#include "Fixtures.h"
#include "about/Help.h"
#include "app/MainUnit.h"

namespace tessmoor::tests {

namespace {

const QChar kEllipsis(0x2026);

// The largest drawing that the icon holds, in pixels.
int LargestDrawing(const QIcon& icon) {
    int largest = 0;
    for (const QSize& size : icon.availableSizes()) largest = std::max(largest, std::min(size.width(), size.height()));
    return largest;
}

// Every text control of `window` that is shown, with what is wrong with it, if anything.
QStringList TextsThatDoNotFit(const QWidget* window) {
    QStringList faults;
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window) || control->objectName().startsWith("qt_")) continue;
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            if (!label->pixmap().isNull()) continue;
            text = label->text();
            const QSize needed = label->fontMetrics().size(Qt::TextShowMnemonic, text);
            if (needed.width() > label->contentsRect().width() || needed.height() > label->contentsRect().height())
                faults << control->objectName() + ": clipped";
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            text = button->text();
        } else if (const auto* box = qobject_cast<const QGroupBox*>(control)) {
            text = box->title();
        }
        if (text.contains(kEllipsis)) faults << control->objectName() + ": cut short";
    }
    return faults;
}

// Every picture shown on `window` has at least as many pixels as the screen gives its place.
QStringList BlurredPictures(const QWidget* window) {
    const qreal scale = window->devicePixelRatioF();
    QStringList faults;
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        if (const auto* image = qobject_cast<const QLabel*>(control); image && !image->pixmap().isNull()) {
            const QPixmap picture = image->pixmap();
            if (picture.devicePixelRatio() < scale - 0.01 ||
                picture.width() < qRound(picture.deviceIndependentSize().width() * scale))
                faults << control->objectName() + QStringLiteral(" (%1 px at %2 for %3)").arg(picture.width()).arg(picture.devicePixelRatio()).arg(scale);
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(control); button && !button->icon().isNull()) {
            // What the button draws at this scale.
            const QPixmap glyph = button->icon().pixmap(button->iconSize(), scale);
            if (glyph.width() < qRound(button->iconSize().width() * scale))
                faults << control->objectName() + QStringLiteral(" (%1 px for %2)").arg(glyph.width()).arg(scale);
        }
    }
    return faults;
}

bool OnScreen(const QWidget* window) { return window->screen()->availableGeometry().contains(window->frameGeometry()); }

}  // namespace

class TScreenScaleTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TMainForm> form_;
    TAboutForm* about_ = nullptr;

private slots:
    void initTestCase() {
        form_ = std::make_unique<TMainForm>(QStringList{"tessmoor"});
        about_ = new TAboutForm(form_.get());
        QVERIFY(ShowAndWait(*form_));
        about_->ShowInFront();
        QVERIFY(test::WaitForWindowExposed(about_));
    }
    void cleanupTestCase() { form_.reset(); }

    void theScreenHasTheScaleAskedFor() {
        const QString asked = qEnvironmentVariable("TESSMOOR_TEST_SCALE");
        if (asked.isEmpty()) QSKIP("no scale asked for: the screen's own");
        QCOMPARE(form_->devicePixelRatioF(), asked.toDouble());
        QCOMPARE(about_->devicePixelRatioF(), asked.toDouble());
    }

    void windowsKeepTheirSizeInPointsAndStayOnTheScreen() {
        QCOMPARE(form_->size(), QSize(525, 381));
        QVERIFY(OnScreen(form_.get()));
        QVERIFY(OnScreen(about_));
    }

    void picturesAreDrawnForTheScale() {
        const QStringList blurred = BlurredPictures(form_.get()) + BlurredPictures(about_);
        QVERIFY2(blurred.isEmpty(), qPrintable(blurred.join(", ")));
        TRY_VERIFY(LargestDrawing(form_->windowIcon()) >= qRound(32 * form_->devicePixelRatioF()));  // after the first frame
    }

    // Pictures are taken again for a new screen (which may have another scale); a result keeps
    // its colour.
    void resultsKeepTheirColourOnANewScreen() {
        const TScratch scratch;
        form_->SetPathText(scratch.Write("file.txt", "content"));
        TRY_VERIFY(!form_->edit_MD5Checksum->text().isEmpty());
        form_->edit_MD5Comparison->setText(form_->edit_MD5Checksum->text());
        form_->edit_SHA1Comparison->setText("wrong");
        QVERIFY(ShowsPictureOf(form_->img_ResultMD5, form_->img_button_green));
        const qint64 before = form_->img_button_green->pixmap().cacheKey();

        emit form_->windowHandle()->screenChanged(form_->screen());
        QVERIFY(form_->img_button_green->pixmap().cacheKey() != before);  // taken again
        QVERIFY(ShowsPictureOf(form_->img_ResultMD5, form_->img_button_green));
        QVERIFY(ShowsPictureOf(form_->img_ResultSHA1, form_->img_button_red));
        QVERIFY(ShowsPictureOf(form_->img_ResultSHA256, form_->img_button_grey));
    }

    void everyTextIsWhole() {
        const QStringList faults = TextsThatDoNotFit(form_.get()) + TextsThatDoNotFit(about_);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(", ")));
    }
};

TESSMOOR_REGISTER_TEST(TScreenScaleTest);

}  // namespace tessmoor::tests

#include "ScreenScaleTest.moc"

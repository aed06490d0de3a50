// The drawn fly: eye colours, a black body, the background through the wings, a mutant differs,
// textures in several views at once and none leaked, the fixed OpenGL state of a view and the
// state the model leaves, a fly with parts missing.

#include "ViewTests.h"
#include "fly/Error.h"
#include "phenotype/MicroscopeGL.h"
#include "phenotype/MicroscopeView.h"
#include "phenotype/Resource.h"

#include <QDir>
#include <QFile>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <memory>

namespace {

constexpr int Size = 240;

class FlyRenderingTest : public QObject {
    Q_OBJECT

    // A top-level view with its own window, showing a fly at the laboratory's first camera.
    // Without multisampling: pictures are compared pixel by pixel, and the blends of
    // multisampled edges differ with the colours on either side.
    static MicroscopeView::Config Exact() {
        MicroscopeView::Config config = MicroscopeView::Config::Laboratory();
        config.samples = 0;
        return config;
    }

    static std::unique_ptr<MicroscopeView> FlyView(const CDrosophila& fly) {
        auto view = std::make_unique<MicroscopeView>(Exact());
        view->resize(Size, Size);
        view->show();
        view->ShowFly(fly);
        return view;
    }

    static QImage Picture(const CDrosophila& fly) { return FlyView(fly)->grabFramebuffer(); }

    static QImage Picture(const CDrosophila& fly, const RgbColour& background) {
        auto view = FlyView(fly);
        view->SetBackgroundSource([background] { return background; });
        return view->grabFramebuffer();
    }

    static bool Reddish(QRgb pixel) {
        return qRed(pixel) > 2 * qGreen(pixel) + 20 && qRed(pixel) > 2 * qBlue(pixel) + 20;
    }
    static bool Greyish(QRgb pixel) {
        return std::abs(qRed(pixel) - qGreen(pixel)) < 25 &&
               std::abs(qGreen(pixel) - qBlue(pixel)) < 25;
    }

    static std::vector<CSkin*> AllSkins() {
        std::vector<CSkin*> skins;
        for (const QString& name : QDir(viewtests::DataFolder() + "Skins").entryList({"*.bmp"}))
            skins.push_back(&CRsrcMgr::Instance().GetSkin(name.toStdString()));
        return skins;
    }

private slots:
    void initTestCase() { viewtests::LoadProgramResources(); }

    void anEmptyViewShowsOnlyItsBackground() {
        MicroscopeView view(MicroscopeView::Config::Laboratory());
        view.SetBackgroundSource([] { return RgbColour{0.0f, 1.0f, 0.0f}; });
        view.resize(Size, Size);
        view.show();
        const QImage picture = view.grabFramebuffer();
        for (int y = 0; y < picture.height(); y += 7)
            for (int x = 0; x < picture.width(); x += 7)
                QCOMPARE(picture.pixel(x, y), qRgb(0, 255, 0));
    }

    // Smooth edges are asked of the driver, and a driver that offers no multisampling still
    // gets a whole fly drawn.
    void aFlyIsDrawnWithAndWithoutMultisampling_data() {
        QTest::addColumn<int>("samples");
        QTest::newRow("multisampling not offered") << 0;
        QTest::newRow("multisampled") << 4;
    }

    void aFlyIsDrawnWithAndWithoutMultisampling() {
        QFETCH(int, samples);
        MicroscopeView::Config config = MicroscopeView::Config::Laboratory();
        config.samples = samples;
        MicroscopeView view(config);
        QCOMPARE(view.format().samples(), samples);
        view.SetBackgroundSource([] { return RgbColour{0.0f, 1.0f, 0.0f}; });
        view.resize(Size, Size);
        view.show();
        view.ShowFly(viewtests::Fly({}));
        const QImage picture = view.grabFramebuffer();
        QCOMPARE(picture.size(), QSize(Size, Size) * view.devicePixelRatio());
        int flyPixels = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                flyPixels += picture.pixel(x, y) != qRgb(0, 255, 0) ? 1 : 0;
        QVERIFY2(flyPixels > picture.width() * picture.height() / 20,
                 qPrintable(QString::number(flyPixels)));
    }

    // Where the driver offers multisampled framebuffers, the fly's edges blend into the
    // background: the picture holds more shades than one drawn without.
    void multisampledEdgesBlendWhereOffered() {
        const auto shades = [](int samples, bool* offered) {
            MicroscopeView::Config config = MicroscopeView::Config::Laboratory();
            config.samples = samples;
            MicroscopeView view(config);
            view.resize(Size, Size);
            view.show();
            view.ShowFly(viewtests::Fly({}));
            const QImage picture = view.grabFramebuffer();
            view.makeCurrent();
            *offered = QOpenGLFramebufferObject::hasOpenGLFramebufferBlit() &&
                       QOpenGLContext::currentContext()->functions()->hasOpenGLFeature(
                           QOpenGLFunctions::Framebuffers);
            view.doneCurrent();
            QSet<QRgb> found;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    found.insert(picture.pixel(x, y));
            return found.size();
        };
        bool offered = false;
        const int plain = shades(0, &offered);
        const int smooth = shades(4, &offered);
        if (!offered)
            QSKIP("The driver offers no multisampled framebuffers");
        QVERIFY2(smooth > plain * 11 / 10, qPrintable(QString("%1 / %2").arg(smooth).arg(plain)));
    }

    void redEyesWhereWhiteEyesAreWhite() {
        const QImage wild = Picture(viewtests::Fly({}));
        const QImage white = Picture(viewtests::Fly({"w"}));
        QCOMPARE(wild.size(), white.size());
        int greyEyePixels = 0;
        for (int y = 0; y < wild.height(); ++y) {
            for (int x = 0; x < wild.width(); ++x) {
                const QRgb red = wild.pixel(x, y), plain = white.pixel(x, y);
                if (red == plain)
                    continue;
                // Only the eyes differ: red in the wild type, uncoloured when white-eyed (where
                // an antenna lies over them, its brown shows on both).
                const QString where = QString("%1,%2").arg(x).arg(y);
                QVERIFY2(Reddish(red), qPrintable(where));
                QVERIFY2(2 * qGreen(plain) >= qRed(plain), qPrintable(where));
                greyEyePixels += Greyish(plain) && qGray(plain) > 128 ? 1 : 0;
            }
        }
        QVERIFY(greyEyePixels > 100);
    }

    // The body colour multiplies the body's textures: a black fly is darker wherever it differs
    // from the wild type, on exactly the same background.
    void aBlackFlyIsDarkerOnTheSameBackground() {
        const QImage wild = Picture(viewtests::Fly({}));
        const QImage black = Picture(viewtests::Fly({"b"}));
        QCOMPARE(black.size(), wild.size());
        const QRgb background = wild.pixel(0, 0);
        int darker = 0;
        long long wildGrey = 0, blackGrey = 0;
        for (int y = 0; y < wild.height(); ++y) {
            for (int x = 0; x < wild.width(); ++x) {
                const QRgb before = wild.pixel(x, y), after = black.pixel(x, y);
                const QString where = QString("%1,%2").arg(x).arg(y);
                QVERIFY2((before == background) == (after == background), qPrintable(where));
                if (before == after)
                    continue;
                QVERIFY2(qGray(after) <= qGray(before), qPrintable(where));
                darker += qGray(after) < qGray(before) ? 1 : 0;
                wildGrey += qGray(before);
                blackGrey += qGray(after);
            }
        }
        QVERIFY(darker > 2000);
        // Grey 0.4 on the body, less where the eyes and wings keep their own colours.
        QVERIFY(blackGrey < wildGrey * 6 / 10);
    }

    // The wings multiply whatever lies behind them: where a wing lies over the background alone
    // (bare with vestigial wings), its pixels have the background's hue and no other.
    void theBackgroundShowsThroughAWing() {
        const RgbColour green = {0.0f, 1.0f, 0.0f}, blue = {0.0f, 0.0f, 1.0f};
        const QImage onGreen = Picture(viewtests::Fly({}), green);
        const QImage onBlue = Picture(viewtests::Fly({}), blue);
        const QImage vestigial = Picture(viewtests::Fly({"vg"}), green);
        int wing = 0;
        for (int y = 0; y < onGreen.height(); ++y) {
            for (int x = 0; x < onGreen.width(); ++x) {
                const QRgb g = onGreen.pixel(x, y), b = onBlue.pixel(x, y);
                // White texels leave the background as it is.
                if (vestigial.pixel(x, y) != qRgb(0, 255, 0) || g == qRgb(0, 255, 0))
                    continue;
                ++wing;
                const QString where = QString("%1,%2").arg(x).arg(y);
                QVERIFY2(qRed(g) == 0 && qBlue(g) == 0 && qGreen(g) < 255, qPrintable(where));
                QVERIFY2(qRed(b) == 0 && qGreen(b) == 0 && qBlue(b) < 255, qPrintable(where));
                QVERIFY2(std::abs(qGreen(g) - qBlue(b)) <= 40, qPrintable(where));
            }
        }
        QVERIFY(wing > 200);
    }

    // The state the view sets up once and no paint changes, read back from the context.
    void theViewsFixedStateIsSetUp_data() {
        QTest::addColumn<bool>("withFly");
        QTest::newRow("set up, empty") << false;
        QTest::newRow("after painting a fly") << true;
    }

    void theViewsFixedStateIsSetUp() {
        QFETCH(bool, withFly);
        MicroscopeView view(MicroscopeView::Config::Laboratory());
        view.resize(Size, Size);
        view.show();
        if (withFly)
            view.ShowFly(viewtests::Fly({}));
        view.grabFramebuffer();
        view.makeCurrent();
        const auto integer = [](GLenum name) {
            GLint value = -1;
            glGetIntegerv(name, &value);
            return value;
        };
        const auto light = [](GLenum name) {
            std::array<GLfloat, 4> value{};
            glGetLightfv(GL_LIGHT0, name, value.data());
            return value;
        };
        QCOMPARE(integer(GL_BLEND_SRC), GLint(GL_DST_COLOR));
        QCOMPARE(integer(GL_BLEND_DST), GLint(GL_ZERO));
        QVERIFY(!glIsEnabled(GL_BLEND));
        QCOMPARE(light(GL_AMBIENT), (std::array<GLfloat, 4>{0.2f, 0.2f, 0.2f, 1.0f}));
        QCOMPARE(light(GL_DIFFUSE), (std::array<GLfloat, 4>{0.9f, 0.9f, 0.9f, 1.0f}));
        // In eye coordinates: given while the model-view matrix was the identity.
        QCOMPARE(light(GL_POSITION), (std::array<GLfloat, 4>{10.0f, 10.0f, 10.0f, 1.0f}));
        QVERIFY(glIsEnabled(GL_LIGHTING));
        QVERIFY(glIsEnabled(GL_LIGHT0));
        QVERIFY(glIsEnabled(GL_COLOR_MATERIAL));
        QCOMPARE(integer(GL_COLOR_MATERIAL_FACE), GLint(GL_FRONT_AND_BACK));
        QCOMPARE(integer(GL_COLOR_MATERIAL_PARAMETER), GLint(GL_AMBIENT_AND_DIFFUSE));
        QVERIFY(glIsEnabled(GL_DEPTH_TEST));
        QVERIFY(glIsEnabled(GL_TEXTURE_2D));
        // The rest keeps the defaults: both sides drawn and lit one-sided, texels multiplied.
        QVERIFY(!glIsEnabled(GL_CULL_FACE));
        QVERIFY(!glIsEnabled(GL_FOG));
        QCOMPARE(integer(GL_LIGHT_MODEL_TWO_SIDE), GLint(GL_FALSE));
        GLint environment = -1;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
        QCOMPARE(environment, GLint(GL_MODULATE));
        std::array<GLint, 4> viewport{};
        glGetIntegerv(GL_VIEWPORT, viewport.data());
        const int side = qRound(Size * view.devicePixelRatioF());
        QCOMPARE(viewport, (std::array<GLint, 4>{0, 0, side, side}));
        view.doneCurrent();
    }

    void aVestigialFlyDiffersFromAWildOne() {
        const QImage wild = Picture(viewtests::Fly({}));
        QVERIFY(Picture(viewtests::Fly({"vg"})) != wild);
        QCOMPARE(Picture(viewtests::Fly({})), wild);
    }

    void twoViewsBothShowTexturesAndLeakNone_data() {
        QTest::addColumn<bool>("oneWindow");
        QTest::newRow("two windows") << false;
        QTest::newRow("one window, as experiment windows in the main window") << true;
    }

    void twoViewsBothShowTexturesAndLeakNone() {
        QFETCH(bool, oneWindow);
        const CDrosophila fly = viewtests::Fly({"sr", "cv"});
        const QImage reference = Picture(fly);
        const std::vector<CSkin*> skins = AllSkins();
        const auto textures = [&skins] {
            std::size_t count = 0;
            for (const CSkin* skin : skins)
                count += skin->TextureCount();
            return count;
        };
        const std::size_t before = textures();

        auto window = std::make_unique<QWidget>();
        window->resize(2 * Size, Size);
        std::vector<std::unique_ptr<MicroscopeView>> views;
        for (int i = 0; i < 2; ++i) {
            views.push_back(
                std::make_unique<MicroscopeView>(Exact(), oneWindow ? window.get() : nullptr));
            views[i]->setGeometry(i * Size, 0, Size, Size);
            views[i]->ShowFly(fly);
        }
        window->show();
        for (auto& view : views)
            view->show();
        for (int round = 0; round < 3; ++round)
            for (auto& view : views)
                QCOMPARE(view->grabFramebuffer(), reference);

        // One texture per skin and group of sharing contexts, kept whatever was painted last.
        const bool shared = views[0]->context()->shareGroup() == views[1]->context()->shareGroup();
        QCOMPARE(shared, oneWindow);
        CSkin& thorax = CRsrcMgr::Instance().GetSkin("thoraxstripe.bmp");
        views[0]->makeCurrent();
        const GLuint name = thorax.TextureName();
        QVERIFY(name != 0 && glIsTexture(name));
        views[0]->doneCurrent();
        views[1]->grabFramebuffer();
        views[0]->grabFramebuffer();
        views[0]->makeCurrent();
        QCOMPARE(thorax.TextureName(), name);
        views[0]->doneCurrent();
        QCOMPARE(thorax.TextureCount(), shared ? std::size_t(1) : std::size_t(2));

        // Closing the views lets their textures go with their contexts.
        views.clear();
        window.reset();
        QCOMPARE(textures(), before);
    }

    void drawingLeavesBlendingOffAndLightingOn() {
        auto view = FlyView(viewtests::Fly({}));
        view->grabFramebuffer();
        view->makeCurrent();
        for (const bool blending : {false, true}) {
            if (blending) {
                glEnable(GL_BLEND);
                glDisable(GL_LIGHTING);
            } else {
                glDisable(GL_BLEND);
                glEnable(GL_LIGHTING);
            }
            view->Model()->Draw();
            QVERIFY(!glIsEnabled(GL_BLEND));
            QVERIFY(glIsEnabled(GL_LIGHTING));
        }
        view->doneCurrent();
    }

    void aFlyWithPartsMissingShowsThePartsFound() {
        // The program's data without the wing meshes.
        QTemporaryDir copy;
        const QDir models(viewtests::DataFolder() + "Models");
        QDir(copy.path()).mkpath("Models");
        for (const QString& name : models.entryList({"*.obj"}))
            if (!name.startsWith("wings"))
                QFile::copy(models.filePath(name), copy.filePath("Models/" + name));
        CRsrcMgr partial;
        partial.LoadAll(copy.filePath("Models"), viewtests::DataFolder() + "Skins");
        CDrosModel model;
        model.LoadParts(); // a whole fly first: none of it may stay
        QVERIFY_THROWS_EXCEPTION(CGeneralError, model.LoadParts(partial));

        auto view = FlyView(viewtests::Fly({}));
        const QImage whole = view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        view->makeCurrent();
        const RgbColour background = view->BackgroundColour();
        MicroscopeGL::Paint(view->Camera(), background, &model, Size, Size);
        QImage found(Size, Size, QImage::Format_RGBX8888);
        glReadPixels(0, 0, Size, Size, GL_RGBA, GL_UNSIGNED_BYTE, found.bits());
        view->doneCurrent();
        found = found.mirrored().convertToFormat(QImage::Format_RGB32);

        // The eyes, fetched before the wings, are drawn; wings, antennae and head are not.
        const QRgb plain = qRgb(qRound(background[0] * 255), qRound(background[1] * 255),
                                qRound(background[2] * 255));
        bool eyes = false, lostParts = false;
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                eyes |= Reddish(found.pixel(x, y)) && found.pixel(x, y) == whole.pixel(x, y);
                lostParts |= found.pixel(x, y) == plain && whole.pixel(x, y) != plain;
            }
        }
        QVERIFY(eyes);
        QVERIFY(lostParts);
        QVERIFY(!model.GetPart(FlyPart::Wings).mesh);
        QVERIFY(!model.GetPart(FlyPart::Head).mesh);
    }
};

} // namespace

QObject* NewFlyRenderingTest() {
    return new FlyRenderingTest;
}

#include "FlyRenderingTest.moc"

// Fixture of the canvas and page tests: the e-map test environment with a
// device tree of one group holding device "Hall" with its channels, the
// groups and e-map models made by the locator as at start-up, a logged-in
// user, big map pictures, and a way to answer the next modal dialog.
#pragma once

#include "EmapTestEnv.h"
#include "GroupTreeFixture.h"

#include <Dialog_Base.h>
#include <EmapServices.h>
#include <MimeData.h>
#include <TQEMapsModel.h>
#include <TQEditEmapWidget.h>
#include <TQEmapTreeView.h>
#include <TQPicLable.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

class EmapWorld
{
public:
    explicit EmapWorld(int channels = 3, quint8 user = TQUser::SuperUser)
    {
        env.logIn(user);
        const qint64 device = treefix::storeDevice(QStringLiteral("Hall"), QStringLiteral("127.0.0.1"), 1, channels);
        const qint64 group = treefix::storeGroup(QStringLiteral("G"), 0);
        treefix::placeDevice(QStringLiteral("Hall"), device, group, 0, channels);
        env.locator->init();
        env.locator->createServices();
        for (TQGroup* g : groups()->toList())
            for (TQGroupDevice* d : g->devices())
                for (TQGroupChannel* c : d->m_channels)
                    channels_.append(c);
    }

    TQGroupsModel* groups() const { return Model_ServiceLocator::getGroups(); }
    TQEMapsModel* maps() const { return Model_ServiceLocator::getEmapmodel(); }
    TQGroupChannel* channel(int i) const { return channels_.at(i); }
    int channelId(int i) const { return int(channels_.at(i)->ID); }

    // A w x h picture with a gradient (or of one colour), stored as a map
    // through the model.
    TQEmap* addMap(const QString& name, int w = 800, int h = 600, const QColor& solid = QColor())
    {
        QImage image(w, h, QImage::Format_RGB32);
        QPainter p(&image);
        if (solid.isValid())
            p.fillRect(image.rect(), solid);
        else
            p.fillRect(image.rect(), QLinearGradient(0, 0, w, h));
        p.end();
        const QString path = env.scratch(name + QStringLiteral(".png"));
        image.save(path, "PNG");
        auto* map = new TQEmap(name, path);
        return maps()->addEmap(map) ? map : nullptr;
    }

    // The drag payload of a channel, as the e-map tree builds it.
    static std::unique_ptr<QMimeData> dragOf(qint64 channelId)
    {
        auto mime = std::make_unique<MimeData<qint64>>();
        mime->setData(QLatin1String(TQEmapTreeView::DragFormat), channelId);
        return mime;
    }

    // Runs answer on the next modal dialog once it shows; the flag says it
    // ran.
    static void answerNextDialog(std::function<void(Dialog_Base*)> answer, bool* ran)
    {
        QTimer::singleShot(0, [answer, ran] {
            QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
            auto* frame = qobject_cast<Dialog_Base*>(QApplication::activeModalWidget());
            QVERIFY(frame);
            answer(frame);
            *ran = true;
        });
    }

    // Stored rows, for checks.
    static int count(const QString& sql) { return RawSql().scalar(sql).toInt(); }

    FakeDeviceAdapter adapter;
    TQSeamPart<TQDeviceAdapter> adapterPart{&adapter};
    EmapTestEnv env;
    EmapServices emapServices;
    TQSeamPart<LocatorServices> emapPart{&emapServices};

private:
    QList<TQGroupChannel*> channels_;
};

/*
 * Loads Qt's Portuguese catalogues into the application and paints the program's icon in memory at
 * five sizes.
 */
#include "platform/ui/application_look.h"

#include <QCoreApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QTranslator>

namespace ui {

bool loadQtTranslations(QCoreApplication &app)
{
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool base = false;
    for (const char *nome : {"qtbase_pt_BR", "qtmultimedia_pt_BR"}) {
        // The application owns an installed translator; one that fails to load is deleted at once.
        auto *tradutor = new QTranslator(&app);
        if (tradutor->load(QLatin1String(nome), pasta) && QCoreApplication::installTranslator(tradutor)) {
            // The base catalogue alone decides the result, so a missing qtmultimedia_pt_BR does
            // not count as a failure.
            if (qstrcmp(nome, "qtbase_pt_BR") == 0)
                base = true;
        } else {
            delete tradutor;
        }
    }
    return base;
}

QIcon programIcon()
{
    QIcon icone;
    for (int lado : {16, 24, 32, 48, 64}) {
        QPixmap p(lado, lado);
        p.fill(Qt::transparent);
        QPainter pintor(&p);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(QColor(0, 84, 147));
        pintor.drawRoundedRect(QRectF(0.5, 0.5, lado - 1, lado - 1), lado / 6.0, lado / 6.0);
        QFont fonte(QStringLiteral("DejaVu Sans"));
        fonte.setBold(true);
        // The letter takes 72% of the side, cut to whole pixels: 48 gives 34.
        fonte.setPixelSize(int(lado * 0.72));
        pintor.setFont(fonte);
        pintor.setPen(Qt::white);
        pintor.drawText(QRect(0, 0, lado, lado), Qt::AlignCenter, QStringLiteral("Z"));
        // Painting ends before the pixmap is copied into the icon.
        pintor.end();
        icone.addPixmap(p);
    }
    return icone;
}

} // namespace ui

/*
 * Prepares the rows, folders and globals that the photo and sketch tests start from. A test
 * creates a picture with fonte in the source folder, lets the tested code store it, and looks for
 * the result under naPasta. The session and parameter globals outlive a single test, so SetUp
 * gives them known values and TearDown resets them. A derived fixture must call this SetUp before
 * it uses the folders or the rows.
 */
#pragma once
// Fixture of the property photo tests: an images folder with capital letters in its path
// named in the parameters, a source folder, the director (every right) and a user without
// rights, a type and the property of key 7.

#include "support/db_fixture.h"

#include "core/services/parameters.h"
#include "core/services/session.h"

#include <QDir>
#include <QFile>
#include <QImage>

class PhotosDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        pasta = tempPath(QStringLiteral("Agência/IMAGENS Fotos"));
        origem = tempPath(QStringLiteral("Origem Câmera"));
        QDir().mkpath(pasta);
        QDir().mkpath(origem);
        // Referenced rows come first: the people before their users, the type and the street
        // before the property that names them.
        execAll({
            "INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (1, 'DIRETORA'), (3, 'SEM DIREITO')",
            "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (11, 1, 1, 0), (13, 3, 0, 0)",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_DES_ABR) VALUES (1, 'APARTAMENTO', 'AP')",
            "INSERT INTO TAB_LOG (LOG_ISN, LOG_DES, LOG_DES_TIP) VALUES (1, 'DAS FLORES', 'R')",
            "INSERT INTO TAB_IMO (IMO_ISN, IMO_TIP, IMO_STA, TIM_ISN, LOG_ISN, IMO_DES_LOG, IMO_NUM_END, IMO_DES_COM, "
            "IMO_DES_BAI, IMO_DES_LOG_DIR_1, IMO_DES_LOG_DIR_2, IMO_DES_LOG_ESQ_1, IMO_DES_LOG_ESQ_2, IMO_DES_LOG_TRAS, "
            "IMO_DES_REF_1, IMO_DES_REF_2, IMO_DES_ONB, IMO_DES_ONB_ONDE_PEGAR, IMO_DES_ONB_ONDE_DESCER, IMO_DES_NOM_CND) "
            "VALUES (7, 0, 1, 1, 1, 'RUA DAS FLORES', '10', 'AP 12', 'CENTRO', 'RUA DA DIREITA', 'AV. BRASIL', "
            "'RUA DA ESQUERDA', 'TRAVESSA Ó', 'RUA DE TRÁS', 'PRAÇA DA MATRIZ', 'IGREJA', 'LINHA 101', 'PONTO FINAL', "
            "'PADARIA', 'EDIFÍCIO SÃO JOSÉ')",
        });
        // The folder is known only at run time, so this row cannot be part of the fixed statements
        // above.
        rows().row(QStringLiteral("TAB_PRM")).set(QStringLiteral("PRM_ISN"), 1).set(QStringLiteral("PRM_DES_DIR_IMG"), pasta).insert();
        gPesIsnUsuario = 1;
        gPr2TipPermFotosGrandes = false;
        gPr5TipMultiFotos = false;
    }
    void TearDown() override
    {
        gPesIsnUsuario = 0;
        gPr2TipPermFotosGrandes = false;
        gPr5TipMultiFotos = false;
        DbTest::TearDown();
    }

    // A source file of `tamanho` bytes (a real JPEG when 0).
    QString fonte(const QString &nome, qint64 tamanho = 0, QColor cor = Qt::red)
    {
        const QString caminho = QDir(origem).filePath(nome);
        if (tamanho == 0) {
            // The report test finds the photo by this width of 40, so the size must change in both
            // places.
            QImage imagem(40, 30, QImage::Format_RGB32);
            imagem.fill(cor);
            imagem.save(caminho, "JPG");
        } else {
            QFile f(caminho);
            f.open(QIODevice::WriteOnly);
            // Filler bytes, not a picture: good for size checks, but no preview can be loaded from
            // them.
            f.write(QByteArray(tamanho, 'x'));
        }
        return caminho;
    }
    QByteArray conteudo(const QString &caminho)
    {
        QFile f(caminho);
        // A file that cannot be opened gives an empty array, the same result as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString naPasta(const QString &nome) const { return QDir(pasta).filePath(nome); }
    // Messages shown so far, as "caption|text".
    QStringList mensagens() const
    {
        QStringList r;
        for (const auto &m : recorder->messages)
            r << m.caption + QLatin1Char('|') + m.text;
        return r;
    }

    QString pasta;
    QString origem;
};

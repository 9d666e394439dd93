#pragma once
// The photos of a property: each a picture file in the images folder of the parameters
// (PRM_DES_DIR_IMG) and a row of TAB_IMI with its description, date, observation and two
// switches (shown on the web, highlight: at most one per property).
//
// A stored file is named "i" + the property key in 6 digits + the photo number in 2 digits
// + the source file's extension, in lower case (i00012304.jpg); TAB_IMI keeps only that
// name, which other programs read. The folder and the source path are used as they are
// (their case matters on this system), and a stored name is only ever a plain file inside
// the folder.
//
// A new or changed file is copied into the folder first; the row is written only once the
// copy is whole, and a replaced file is removed only after the row names its successor.

#include "core/forms/object_lists.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>

// One photo (a row of TAB_IMI), held as the object of its list item.
class TImagemImovel : public ItemObject
{
public:
    int IMI_ISN = 0;
    QString Descricao;
    int IMO_ISN = 0;
    int IMI_NUM = 0;
    QString NomeArquivo;   // IMI_NOM, without folder
    QString Observacao;
    QDateTime Data;        // invalid when none
    bool Exibir = true;
    bool Destaque = false;

    // Stores the exhibit switch (1 or 0). False on a database error (logged and shown).
    bool GravaExibicao(bool status);
    // Stores the highlight switch. Marking is refused (message, false, nothing stored)
    // when another photo of the property is a highlight already.
    bool GravaDestaque(bool status);

    // The column-header switches. "Exibir" toggles and stores the exhibit switch.
    // "Destaque" clears a highlight, or marks one when the photo is shown on the web and no
    // other photo of the property is a highlight (else the message, nothing changes).
    // Both return whether the switch changed.
    bool AlternaExibicao();
    bool AlternaDestaque();
};

// The stored file name of photo `numero` of the property from the source file `origem`:
// "i" + key in 6 digits + number in 2 digits + the source's extension, lower case.
QString fgNomeFotoImovel(int imoIsn, int numero, const QString &origem);

// MAX(IMI_NUM) + 1 of the property's photos; 1 for the first.
int fgProximoNumeroFotoImovel(int imoIsn);

// The local images folder of the parameter text (PRM_DES_DIR_IMG), or "" when it is not
// set, cannot be mapped or does not exist as a folder.
QString fgPastaImagensImovel(const QString &diretorio);

// The path of a stored photo name inside the folder; "" when the name is not a plain file
// name.
QString fgCaminhoFotoImovel(const QString &pasta, const QString &nomeArquivo);

// Copies the source file over `destino` through the safe writer: the destination is
// replaced only by a whole copy. False with the reason in *erro.
bool fgCopiaArquivoFoto(const QString &origem, const QString &destino, QString *erro);

// What the photo dialog hands back.
struct DadosFotoImovel
{
    QString origem;        // the chosen source file as chosen
    QString descricao;
    QDateTime data;        // invalid when none
    QString observacao;
};

// The message shown when the images folder is missing; given the folder's parameter text,
// the path map's reason when it cannot place it follows on a line of its own.
QString fgMensagemPastaImagens(const QString &diretorio = {});

// A new photo of the property: next number, copy into the folder, row appended (exhibit
// on, no highlight). The folder is the parameter text. On a missing folder or a failed
// copy the message is shown and nothing is stored (nullptr).
std::unique_ptr<TImagemImovel> fgIncluiFotoImovel(int imoIsn, const QString &diretorio, const DadosFotoImovel &dados);

// Changes a photo: with a new file, the copy comes first (same number, the new file's
// extension), then the row; the old file is removed only when its name changed. A missing
// folder or a failed copy leaves the file, the row and the object as they were (false).
bool fgAlteraFotoImovel(TImagemImovel &foto, const QString &diretorio, bool arquivoAlterado,
                        const DadosFotoImovel &dados);

// Deletes the row and then the stored file. False on a database error (shown).
bool fgExcluiFotoImovel(const TImagemImovel &foto, const QString &diretorio);

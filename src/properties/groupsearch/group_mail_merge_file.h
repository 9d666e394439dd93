#pragma once
// "Mala Direta de Grupos de Imóveis": a fixed-width file with one line per unit of the
// groups found by the group search, for letters to the syndics: the group's and the unit's
// addresses, the owner, the tenant, the contract holder's contact data, the agency and the
// name to contact. 728 characters a line, Windows code page, CR LF; the file takes the
// chosen path only when every line was written.

#include "core/forms/record_dialog.h"
#include "people/files/fixed_width_file.h"
#include "properties/groups/property_groups.h"

class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class RadioGroup;

inline constexpr int kTamanhoLinhaMalaDiretaGrupo = 728;

// Fields 1 to 6: the record type and the group's address, the same on every line of a group.
RegistroFixo fgCabecalhoMalaDiretaGrupo(const TRegCondominio &grupo);
// A whole line: the group's part, then the unit's data, the agency's and the contact.
RegistroFixo fgLinhaMalaDiretaGrupo(const RegistroFixo &cabecalhoGrupo, const TRegImoCnd &unidade,
                                    const QString &contato);

class TfrmMalaDiretaGrpImoveis : public DialogoRegistro
{
    Q_OBJECT

public:
    explicit TfrmMalaDiretaGrpImoveis(QWidget *parent = nullptr);

    const QTreeWidget *ArvoreGrupos = nullptr;   // the group search's tree
    int QtdGrupos = 0;                           // the groups in it

    QLineEdit *edArquivoDados = nullptr;
    QToolButton *spbCaminhoArqDestino = nullptr;
    RadioGroup *rdgModelo = nullptr;
    QLineEdit *edNomeContato = nullptr;
    QPushButton *btnGerar = nullptr;
    QPushButton *btnFechar = nullptr;

    void spbCaminhoArqDestinoClick();
    // Checks the folder and the name, then writes the file with the progress dialog.
    void GeraMalaDireta();
};

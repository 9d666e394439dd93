#pragma once
// The characteristic definitions of the property types: the objects the type editor hangs
// on its tree (level 0 a type, levels 1 and 2 its characteristics) and the routines that
// load, save and delete them.
//
// TAB_TIM   the property types;
// TAB_CAR   one characteristic of one type: its descriptive (DSC_ISN), its parent
//           (CAR_ISN_PAI, null at the top), its kind (CAR_TIP, codes::tipo_caracteristica),
//           bounds (null when not set), switches;
// TAB_DSC   the descriptives that name characteristics;
// TAB_DCA   the allowed values of a descriptive characteristic.
//
// Nothing reaches the database before fgGravaArvoreTiposCaracs, which writes the whole
// editor tree in one transaction:
//
//   if (!fgGravaArvoreTiposCaracs(trvTipoImoCarac))
//       return;                                  // told and logged; nothing was written

#include "core/forms/object_lists.h"
#include "platform/money/currency.h"

#include <QByteArray>
#include <QList>
#include <QString>

class Query;
class QTreeWidget;
class QTreeWidgetItem;

// One property type.
class clTipoImo : public ItemObject
{
public:
    int TIM_ISN = 0;
    QString TIM_DES;
    QString TIM_DES_ABR;
    QByteArray TIM_ICO;   // the icon as read
    bool Excluido = false;
    bool Alterado = false;
};

// One descriptive.
class clDescCarac : public ItemObject
{
public:
    int DSC_ISN = 0;
    QString DSC_DES;
};

// One allowed value of a descriptive characteristic (DCA_ISN 0 while not stored).
class clValCarac : public ItemObject
{
public:
    int DCA_ISN = 0;
    int CAR_ISN = 0;
    QString DCA_DES;
};

// One characteristic definition, fields in the documented order.
class clTipoImoCarac : public ItemObject
{
public:
    clTipoImoCarac() = default;
    ~clTipoImoCarac() override;
    clTipoImoCarac(const clTipoImoCarac &) = delete;
    clTipoImoCarac &operator=(const clTipoImoCarac &) = delete;

    int CAR_ISN = -1;            // -1 while not stored
    int TIM_ISN = 0;
    QString TIM_DES;
    QString TIM_DES_ABR;
    int DSC_ISN = -1;            // -1 while no descriptive is chosen
    QString DSC_DES;
    int CAR_ISN_PAI = 0;         // 0 at the top
    int CAR_TIP = 0;
    // -1 while not answered.
    int CAR_TIP_ANU_ALU = -1;
    int CAR_TIP_ANU_VEN = -1;
    int CAR_TIP_OBR_CAD = -1;
    int CAR_TIP_OBR_VIS = -1;
    int CAR_TIP_CMD = -1;
    int CAR_TIP_TRANS_PALM = -1;
    int CAR_TIP_NET = 0;
    int CAR_TIP_NET_PESQ = 0;
    int CAR_TIP_NET_BAS = 0;
    int CAR_TIP_NET_DET = 0;
    Currency CAR_VAL_MIN;        // 0: not set (stored null)
    Currency CAR_VAL_MAX;
    int CAR_TIP_DEF = 0;
    QString CAR_DES_UNI;
    int TemFilhos = 0;
    bool Excluido = false;
    bool Alterado = false;
    // Values exist in TAB_IMC, TAB_CAV, TAB_OVI, TAB_CCL (set by fgVerificaUsoCarac).
    bool UsoImovel = false;
    bool UsoVistoria = false;
    bool UsoVistoriaInquilino = false;
    bool UsoEmpreendimento = false;
    // The allowed values of a descriptive characteristic, owned.
    QList<clValCarac *> Valores;
};

// The name the editor shows for a kind (CAR_TIP 1 to 5): "Sim/Não", "Quantitativa",
// "Descritiva", "Genérica", "Valor"; empty for any other code. Its icon is
// fgIndiceIconeCarac (characteristic_nodes.h).
QString fgNomeTipoCarac(int carTip);

// Fills the characteristic from the current row of a query over TAB_CAR joined with
// TAB_DSC that also gives TEMFILHOS; for the descriptive kind, reads its allowed values by
// text. Clears the excluded flag. A database error reaches the caller.
void fgCarregaCaracTipo(clTipoImoCarac *carac, const Query &query);
// Replaces the allowed values with those stored, by text. False (logged) on an error.
bool fgRecarregaValoresCarac(clTipoImoCarac *carac);

// Operation 1 stores the type under its own key (inserted when missing, else its names
// changed), 2 deletes its row. True when done; a failure is shown, logged and aborts
// (GravacaoCaracAbortada), so the save around it fails whole.
bool fgGravaTipoImovel(clTipoImo *tipo, int operacao);
// Operation 1 stores the allowed value (a new one under a new key, kept in the object, for
// the characteristic given), 2 deletes it. Failures as fgGravaTipoImovel.
bool fgGravaValorCarac(clValCarac *valor, int operacao, int carIsn);
// Operation 1 stores the characteristic (a new one under a new key, kept in the object) and
// the allowed values of a descriptive one; 2 deletes its values in use (see
// fgVerificaUsoCarac), writes event 1013 and deletes its row. Failures as above.
bool fgGravaCaracTipo(clTipoImoCarac *carac, int operacao);

// The kind of the characteristic; -1 when there is none, 0 when it cannot be read (logged).
int fgConsultaTipoCarac(int carIsn);

// Counts the characteristic's stored values (setting its in-use flags) and, when some
// exist, asks whether to exclude it anyway (default No). True when it may be excluded.
bool fgVerificaUsoCarac(clTipoImoCarac *carac);

// Save one node of the editor tree (a characteristic), one top-level characteristic with
// its children, and the whole tree in one transaction. A node whose state is excluded is
// deleted, a changed one stored, the others left. A type in use (by a property, or by
// values of its characteristics) is not deleted: the user is told which use holds it and
// the whole save rolls back. True when everything was stored.
bool fgGravaNoCarac(QTreeWidgetItem *no);
bool fgGravaRamoCarac(QTreeWidgetItem *no);
bool fgGravaArvoreTiposCaracs(QTreeWidget *arvore);

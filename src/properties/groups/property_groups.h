#pragma once
// A property group ("Grupo de Imóveis"): properties that share an address and charges,
// usually the units of one building. The group is a TAB_CND row, each unit a TAB_IDC row,
// and each charge a unit does not take part in a TAB_ISE row (an exemption by entry type).
// The account engine launches a group's charge once per unit without an exemption for it.
//
//   TRegCondominio grupo;
//   if (grupo.CarregaGrupo(cndIsn)) { ...change the lists, mark removals Excluido... }
//   grupo.GravaGrupo();
//
// Removed units and exemptions stay in their lists, marked Excluido, until the record goes,
// so that the next save deletes their rows. A unit deleted takes its exemptions with it, in
// the same transaction: unit keys are the largest plus one, and a later unit under the same
// key must not inherit them.

#include "core/nodes/node_classes.h"

#include <QString>
#include <memory>
#include <vector>

// One exemption of a unit: the entry type it does not pay.
class TRegEncargo
{
public:
    int Isn = -1;               // ISE_ISN; -1 until saved
    int TipoLancamento = 0;     // TPL_ISN
    QString Descricao;          // TPL_DES
    bool Excluido = false;

    // Writes (or deletes, when marked) this exemption of the unit `idcIsn`; false after an
    // error, which is logged and shown.
    bool GravaIsencao(int idcIsn);
};

// One unit of a group: a property node, with its unit key and its exemptions.
class TRegImoCnd : public clImovel
{
public:
    int IsnUnidade = -1;        // IDC_ISN; -1 for a unit added and not saved yet
    std::vector<std::unique_ptr<TRegEncargo>> Isencoes;
    bool Excluido = false;

    // Writes (or deletes, when marked, with its exemptions) this unit of the group `cndIsn`
    // and then its exemptions; false after an error, which is logged and shown.
    bool GravaImovelGrupo(int cndIsn);

    // The caption of the unit in the lists: the property's description.
    QString TextoUnidade();
};

class TRegCondominio
{
public:
    int Isn = -1;               // CND_ISN; -1 (or 0) for a group not saved yet
    QString Descricao;          // CND_DES
    int Localidade = 0;         // CND_COD_LOC
    int Logradouro = 0;         // CND_COD_LOG
    QString NomeLogradouro;     // CND_DES_LOG
    int Numero = 0;             // CND_NUM_END
    QString Complemento;        // CND_DES_COM
    int Bairro = 0;             // CND_COD_BAI
    QString NomeBairro;         // CND_DES_BAI
    int Cep = 0;                // CND_NUM_CEP
    std::vector<std::unique_ptr<TRegImoCnd>> Imoveis;

    // Loads the group with its units (in the server's order) and their exemptions. False,
    // the error logged and shown, when the group cannot be read or does not exist.
    bool CarregaGrupo(int cndIsn);
    // Writes the group, its units and their exemptions in one transaction (the caller's
    // when one is open) and stores the new keys in the objects. False after an error: what
    // this save wrote is undone and the objects keep the keys they had before it.
    bool GravaGrupo();
};

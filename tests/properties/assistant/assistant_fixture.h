#pragma once
// Fixture of the property assistant tests: the property module started as the program
// starts it (image lists, the assistant's record), a user who holds every right, and a
// small register: two types, a purpose, a locality, a property of key 5 with status 0
// ("being prepared") and its characteristic values, a condominium, an entry type and a
// branch.

#include "support/db_fixture.h"

#include "core/services/session.h"
#include "properties/properties_registration.h"
#include "properties/assistant/registration_assistant.h"

#include <QPointer>
#include <QStackedWidget>

class AssistantDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        execAll({
            "INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (1, 'DIRETORA'), (3, 'SEM DIREITO'), (4, 'COM DIREITO'), "
            "(20, 'GERALDO GERENTE'), (21, 'CARLA CAPTADORA')",
            "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (11, 1, 1, 0), "
            "(13, 3, 0, 0), (14, 4, 0, 0)",
            "INSERT INTO TAB_FUN (FUN_ISN, FUN_NOM, FUN_OBS) VALUES (1, 'XPERMISSAOPARAALTERARVALORDEIMOVEL', "
            "'Alterar valor de imóvel')",
            "INSERT INTO TAB_USF (USF_ISN, USU_ISN, FUN_ISN) VALUES (1, 14, 1)",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_DES_ABR) VALUES (1, 'APARTAMENTO', 'AP'), (2, 'CASA', 'CS')",
            "INSERT INTO TAB_FIN (FIN_ISN, FIN_DES) VALUES (1, 'RESIDENCIAL')",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, LOC_NUM_CEP, LOC_TIP_CEP) VALUES (1, 'JACAREÍ', 12300000, 0)",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (1, 'QUARTOS')",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_ISN_PAI, CAR_TIP, CAR_TIP_OBR_CAD) VALUES (1, 1, 1, NULL, 2, 0)",
            "INSERT INTO TAB_IMO (IMO_ISN, IMO_TIP, IMO_STA, IMO_TIP_SUS, TIM_ISN, FIN_ISN, LOC_ISN, IMO_DES_LOG, "
            "IMO_NUM_END, IMO_NUM_CEP, IMO_VAL_ARE, IMO_VAL_ALU, IMO_VAL_VEN, IMO_TIP_CHV_MAT, FIL_ISN, "
            "IMO_DES_LOG_DIR_1, IMO_DES_LOG_ESQ_2, IMO_DES_REF_1, IMO_DES_ONB) VALUES (5, 0, 0, 0, 1, 1, 1, 'RUA DAS FLORES', "
            "'10', 12300000, 50, 1000, 250000, 2, 1, 'RUA DA DIREITA', 'RUA DA ESQUERDA', 'PRAÇA DA MATRIZ', 'LINHA 101')",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD) VALUES (1, 5, 1, 2)",
            "INSERT INTO TAB_CDM (CDM_ISN, CDM_NOM, CDM_VAL, CDM_VAL_TAX_LIXO) VALUES (1, 'CONDOMÍNIO SÃO JOSÉ', 300, 0)",
            "INSERT INTO TAB_TPL (TPL_ISN, TPL_DES) VALUES (4, 'CONDOMINIO')",
            "INSERT INTO TAB_FIL (FIL_ISN, FIL_NOM) VALUES (1, 'FILIAL CENTRO')",
        });
        gPesIsnUsuario = 1;
        fgIniciaModuloImoveis();
    }
    void TearDown() override
    {
        delete janela.data();
        fgFinalizaModuloImoveis();
        gPesIsnUsuario = 0;
        DbTest::TearDown();
    }

    // The assistant as its callers open it.
    void abre(int modo, int pagina = 0, int imoIsn = 5)
    {
        janela = new TfrmAssCadImo;
        if (modo == 1)
            janela->IsnImovel = imoIsn;
        janela->AtivaPagina(pagina);
        janela->IniciaAssistente(modo);
        janela->show();
        janela->FormActivate();
    }
    int pagina() const { return janela->pgcCadImovel->currentIndex(); }
    // "&Gravar >" n times.
    void avanca(int vezes = 1)
    {
        for (int i = 0; i < vezes; ++i)
            janela->btGravar->click();
    }

    QPointer<TfrmAssCadImo> janela;
};

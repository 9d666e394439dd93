#pragma once
// One person chosen through the people search shown as a modal picker: the last person the
// user sent before OK, or none when he sent nobody or gave up. The caller checks the right
// "TFR_LOCPES" first where its window asks for it.

#include "people/search/people_search.h"

#include <memory>

std::unique_ptr<TRegPes> fgEscolhePessoa(QWidget *dono);

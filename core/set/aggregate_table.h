#pragma once
// The all-formulas table of a set: one row per raw material with its saved amount and cost over all
// formulas, built from the augmented problem; and the units of its captions and costs.
#include <QList>
#include <QString>
#include <QStringList>

#include "core/set/multimix_state.h"

namespace multimix {

// The factor from tons x price to money in the main currency of the set's price unit (AMBPARMS 3, 4):
// an amount unit other than "Ton" with a price in "Krş" or "Cent" gives 10, in "TL" or "$" 1000 (a
// price per kilogram times tons); "Ton" gives 0.01 and 1; any other unit 1. Stored in NPRICEFACTOR.
double PAAGBIRCARP(MultiMixState& state);
// The price unit of the captions: "price unit/amount unit", "Krş/Kg" when either is empty.
QString priceUnitText(const MultiMixState& state);
QString priceUnitText(const QString& priceUnit, const QString& amountUnit);
// The currency word of the cost columns: "$" for "Cent" and "$", "TL" for anything else.
QString currencyWord(const MultiMixState& state);
QString currencyWord(const QString& priceUnit);

// Builds ATUMYM, ATUMYMSTOK and ATUMYMNAMES from the augmented feedstuff rows: the saved shares of each
// formula taken to tons with its production amount, summed per raw-material code (3 decimals), the
// saved cost by the set's plan-cost rule (planPurchases and purchaseMoney of core/set/set_solution.h, as
// the grid costs a plan: each formula's tons at its own price; 2 decimals); the totals NMBSAVEDTONS and
// NMBSAVEDCOST. A raw material is named, priced and flagged as its first row in set order.
void DPOSTINIT_YA(MultiMixState& state);

// The saved columns of all-formulas rows (the window's grid, or ATUMYM) from the saved shares of the
// augmented rows, as DPOSTINIT_YA takes them (saved tons and cost per raw material, NMBSAVEDTONS and
// NMBSAVEDCOST), and, where a row shows the figures of a plan, its differences to them (tons and cost;
// NMBCOSTDIFF and NMBSAVEDTONSDIFF). The other columns stay.
void addSavedSolutionRows(MultiMixState& state, QList<TUMYMROW>& rows);
// What the formula objects now hold as their saved solution (their data files were written with it) into
// the set: the saved cells of their augmented feedstuff and nutrient rows, and the saved columns of
// ATUMYM with their totals and differences (addSavedSolutionRows). A window showing a copy of ATUMYM
// takes them into its rows with addSavedSolutionRows.
void takeSavedSolutions(MultiMixState& state);

// The all-formulas window's rows, with what was typed into them, become ATUMYM.
void takeAllFormulasTable(MultiMixState& state, const QList<TUMYMROW>& rows);
// A raw material that could not be added to the all-formulas table leaves its name and valid flag, so
// that ATUMYMNAMES and ATUMYMSTOK stay parallel to the table.
void forgetRawMaterial(MultiMixState& state, const QString& name);

}  // namespace multimix

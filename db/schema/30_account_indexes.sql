-- Secondary indexes of the accounts and the owner entries: the owner statements read their
-- entries by statement account, the income tax and the guarantees by source account, and
-- the income tax its month's rent by contract.
CREATE INDEX IX_PTC_ORI ON TAB_PTC (CCO_ISN_ORI);
CREATE INDEX IX_PTC_DES ON TAB_PTC (CCO_ISN_DES);
CREATE INDEX IX_CCO_CON ON TAB_CCO (CON_ISN);

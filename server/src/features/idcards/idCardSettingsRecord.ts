/**
 * Where each school's default ID-card design is kept: one record per school under its id, apart
 * from the synced school record, so only `updateIdCardSettings` writes it.
 */
export const ID_CARD_SETTINGS = 'idCardSettings';

// What other areas use of ID cards: the design record and its rules, the editor, the offline card
// cache, and the card document.
export {
  DEFAULT_ID_CARD_SETTINGS,
  ID_CARD_PRESETS,
  cardDimensions,
  mmToPt,
  toCardSettingsInput,
  validateCardSettings,
  withCardDefaults,
  type CardDimensions,
  type IdCardSettings,
} from './utils/cardSettings';
export { CardSizeEditor } from './components/CardSizeEditor';
export { ID_CARD_SETTINGS, UPDATE_ID_CARD_SETTINGS } from './api/idCardSettings';
export {
  BRANDING_OPTIONS,
  PHOTO_OPTIONS,
  brandingImages,
  cachedImage,
  loadCardSettings,
  loadSavedCards,
  prefetchCardImages,
  readCacheEntry,
  saveCardSettings,
  saveCards,
  writeCacheEntry,
  type CardHolder,
  type SavedCards,
} from './utils/cardCache';
export { safeImageUrl } from './utils/imageAddress';
export { cardFileSlugs, type CardSchool, type IdCard } from './utils/cardText';
export { prepareCard } from './utils/prepareCard';
export { renderCardsPdf } from './utils/renderCardsPdf';
export type { CardAssets, CardLayout } from './components/IdCardDocument';

export { websitePreviewPlugin } from './previewRoute.js';
export { websitePublicPlugin } from './publicRoutes.js';
export { markDomain } from './websiteRecords.js';

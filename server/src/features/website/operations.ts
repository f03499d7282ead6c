import type { AreaOperations } from '../../graphql/feature.js';
import { websiteModule } from './websiteModule.js';

export const operations: AreaOperations = { modules: () => [websiteModule()] };

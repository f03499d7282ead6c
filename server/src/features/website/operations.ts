import type { AreaOperations } from '../../graphql/feature.js';
import { websiteModule } from './index.js';

export const operations: AreaOperations = { modules: () => [websiteModule()] };

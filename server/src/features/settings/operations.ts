import type { AreaOperations } from '../../graphql/feature.js';
import { settingsModule } from './index.js';

export const operations: AreaOperations = { modules: () => [settingsModule()] };

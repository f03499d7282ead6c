import type { AreaOperations } from '../../graphql/feature.js';
import { settingsModule } from './settingsModule.js';

export const operations: AreaOperations = { modules: () => [settingsModule()] };

import type { AreaOperations } from '../../graphql/feature.js';
import { idCardsModule } from './idCardsModule.js';

export const operations: AreaOperations = { modules: () => [idCardsModule()] };

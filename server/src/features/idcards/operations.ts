import type { AreaOperations } from '../../graphql/feature.js';
import { idCardsModule } from './index.js';

export const operations: AreaOperations = { modules: () => [idCardsModule()] };

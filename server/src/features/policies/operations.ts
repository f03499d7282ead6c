import type { AreaOperations } from '../../graphql/feature.js';
import { policiesModule } from './index.js';

export const operations: AreaOperations = { modules: () => [policiesModule()] };

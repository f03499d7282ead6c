import type { AreaOperations } from '../../graphql/feature.js';
import { policiesModule } from './policiesModule.js';

export const operations: AreaOperations = { modules: () => [policiesModule()] };

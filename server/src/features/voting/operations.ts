import type { AreaOperations } from '../../graphql/feature.js';
import { votingModule } from './index.js';

export const operations: AreaOperations = { modules: () => [votingModule()] };

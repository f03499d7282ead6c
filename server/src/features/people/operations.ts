import type { AreaOperations } from '../../graphql/feature.js';
import { peopleModule } from './index.js';

export const operations: AreaOperations = { modules: () => [peopleModule()] };

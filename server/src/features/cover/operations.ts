import type { AreaOperations } from '../../graphql/feature.js';
import { coverModule } from './coverModule.js';

export const operations: AreaOperations = { modules: () => [coverModule()] };

import type { AreaOperations } from '../../graphql/feature.js';
import { welfareModule } from './index.js';

export const operations: AreaOperations = { modules: () => [welfareModule()] };

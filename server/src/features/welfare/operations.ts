import type { AreaOperations } from '../../graphql/feature.js';
import { welfareModule } from './welfareModule.js';

export const operations: AreaOperations = { modules: () => [welfareModule()] };

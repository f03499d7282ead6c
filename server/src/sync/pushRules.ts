import type { PushRule, PushWatcher, PushWatchers, PushRules } from '../shared/services.js';
import { STORES } from './stores.js';
import { hasBuiltInFieldRule } from './writableFields.js';

export type { AppliedChange, PushRule, PushRules, PushWatcher, PushWatchers, RuleChange } from '../shared/services.js';

/** The areas' watchers, by store; throws at start on a store the sync does not serve. */
export function collectPushWatchers(
  byArea: ReadonlyArray<Readonly<Record<string, PushWatcher>> | undefined>,
): PushWatchers {
  const watchers = new Map<string, PushWatcher[]>();
  for (const areaWatchers of byArea) {
    for (const [store, watcher] of Object.entries(areaWatchers ?? {})) {
      if (!STORES.has(store)) throw new Error(`push watcher for unknown store "${store}"`);
      watchers.set(store, [...(watchers.get(store) ?? []), watcher]);
    }
  }
  return watchers;
}

/**
 * The push rules of every area, by store. Throws, at start, on a rule for a store the sync does
 * not serve and on two areas ruling one store, so a misspelt store cannot leave a rule unused.
 */
export function collectPushRules(byArea: ReadonlyArray<Readonly<Record<string, PushRule>> | undefined>): PushRules {
  const rules = new Map<string, PushRule>();
  for (const areaRules of byArea) {
    for (const [store, rule] of Object.entries(areaRules ?? {})) {
      if (!STORES.has(store)) throw new Error(`push rule for unknown store "${store}"`);
      if (rules.has(store)) throw new Error(`two push rules for store "${store}"`);
      if (rule.fields && hasBuiltInFieldRule(store))
        throw new Error(`the fields of "${store}" are ruled in writableFields.ts`);
      rules.set(store, rule);
    }
  }
  return rules;
}

/** The user-facing names of stores, as sync texts and the Sync Centre show them. */
import { storeDefinition } from '@/core/data/stores/storeDefinitions';

const readable = (store: string) => {
  const spaced = store.replace(/_/g, ' ');
  return spaced.charAt(0).toUpperCase() + spaced.slice(1);
};

/** A store's own label, else its name made readable; "Other" for changes without a store. */
export function storeLabel(store: string | null | undefined): string {
  if (!store) return 'Other';
  return storeDefinition(store)?.label ?? readable(store);
}
